/*
 * Drives keyboard editing of a shown, focused hex grid with real Qt key events, then checks the
 * document bytes, caret position, change marks, undo state and signals. SetUp shows and focuses
 * the control so that key clicks reach it. Fill starts a new document holding the given bytes.
 * Data and Pos read back the whole document and the caret's byte position.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <vector>

#include "engine/widget/EditorHexGrid.h"

using engine::EditorHexGrid;
using engine::HexGridWidget;
#include "tests/common/QtTestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The public using-declaration lets tests call DisplayChar, which gives the character a byte value
// is shown as.
class ShownControl : public EditorHexGrid {
 public:
  using HexGridWidget::DisplayChar;
};

// A shown, focused control; keys go through Qt's key events.
class EditingKeysWidget : public ::testing::Test {
 protected:
  void SetUp() override {
    hexed.resize(900, 300);
    hexed.show();
    hexed.activateWindow();
    hexed.setFocus();
    QApplication::processEvents();
  }
  void Fill(const Bytes& bytes) {
    hexed.NewDocument("t");
    hexed.AppendBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
  }
  Bytes Data() const { return hexed.Bytes().ReadRange(0, hexed.DataSize()); }
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(&hexed, key, mods); }
  int64_t Pos() const { return hexed.PositionAt(hexed.Col(), hexed.Row()); }

  // Declared before hexed because members are built in declaration order, and the widget needs a
  // QApplication first.
  QApplication& app_ = testutil::EnsureApplication();
  ShownControl hexed;
};

TEST_F(EditingKeysWidget, HexDigitsOverwriteNibbleByNibble) {
  Fill({0x00, 0x11, 0x22});
  // 'a' sets byte 0's high nibble (0xA0) and '5' its low nibble (0xA5), which moves the caret to
  // byte 1. 'F' turns 0x11 into 0xF1 and leaves the caret on byte 1.
  QTest::keyClicks(&hexed, "a5F");
  EXPECT_EQ(Data(), (Bytes{0xA5, 0xF1, 0x22}));
  EXPECT_EQ(Pos(), 1);
  EXPECT_TRUE(hexed.IsByteChanged(0));
  EXPECT_EQ(hexed.UndoDescription(), "Change Byte(s)");
}

TEST_F(EditingKeysWidget, InsertKeyThenCharactersInsertInTheCharacterField) {
  Fill({0x41, 0x42});
  Key(Qt::Key_Tab);
  Key(Qt::Key_Insert);
  ASSERT_TRUE(hexed.InsertMode());
  QTest::keyClicks(&hexed, "xy");
  EXPECT_EQ(Data(), (Bytes{'x', 'y', 0x41, 0x42}));
  EXPECT_EQ(Pos(), 2);
  // After "xy" the caret is at 2, so Backspace removes 'y'. Delete then removes the 0x41 now under
  // the caret at 1.
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Data(), (Bytes{'x', 0x41, 0x42}));
  Key(Qt::Key_Delete);
  EXPECT_EQ(Data(), (Bytes{'x', 0x42}));
  Key(Qt::Key_Insert);
  EXPECT_FALSE(hexed.InsertMode());
}

TEST_F(EditingKeysWidget, DeleteInOverwriteModeNeedsCtrl) {
  Fill({1, 2, 3});
  Key(Qt::Key_Delete);
  EXPECT_EQ(Data(), (Bytes{1, 2, 3}));
  Key(Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(Data(), (Bytes{2, 3}));
  Key(Qt::Key_Backspace);  // overwrite mode: moves left only
  EXPECT_EQ(Data(), (Bytes{2, 3}));
}

TEST_F(EditingKeysWidget, ARefusedUndoStepIsReportedNotThrown) {
  Fill({1, 2, 3});
  hexed.SetNoSizeChange(true);
  QSignalSpy errors(&hexed, &HexGridWidget::editError);
  // With size changes forbidden, the deletion fails as a single editError and leaves the data as
  // it was.
  Key(Qt::Key_Delete, Qt::ControlModifier);
  ASSERT_EQ(errors.count(), 1);
  EXPECT_EQ(errors.at(0).at(0).toString(), QStringLiteral("Cannot update undo storage"));
  EXPECT_EQ(Data(), (Bytes{1, 2, 3}));
}

TEST_F(EditingKeysWidget, CtrlLettersAreNotTyped) {
  Fill({0x00});
  Key(Qt::Key_B, Qt::ControlModifier);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Data(), Bytes{0x00});
  EXPECT_FALSE(hexed.CanUndo());
}

TEST_F(EditingKeysWidget, TypingEmitsChangedAndFollowsTheTranslation) {
  Fill({0x00});
  QSignalSpy changes(&hexed, &HexGridWidget::changed);
  hexed.SetTranslation(engine::TranslationKind::Ebcdic);
  Key(Qt::Key_Tab);
  QTest::keyClicks(&hexed, "A");
  // Under EBCDIC translation, typing 'A' in the character field stores 0xC1.
  EXPECT_EQ(Data(), Bytes{0xC1});
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(hexed.DisplayChar(0xC1), u'A');
  hexed.SetTranslation(engine::TranslationKind::AsIs);
  EXPECT_EQ(hexed.DisplayChar(0xC1), u'\u00C1');
}

}  // namespace
