/*
 * Drives editor windows through their copy and paste commands and keys against the system
 * clipboard. It covers the own format between windows, hex text, text converted to and from the
 * grid's characters, and the format question for foreign data with its remembered choice. It also
 * covers raw bytes, rejected data, what closing a window leaves on the clipboard, and the question
 * asked before a very large copy.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QMimeData>
#include <QTest>

#include "editor/ui/AppSettings.h"
#include "editor/ui/EditorMenus.h"
#include "editor/ui/EditorWindow.h"
#include "editor/ui/FormatChoiceDialog.h"
#include "engine/core/ClipboardImport.h"
#include "engine/widget/ClipboardController.h"
#include "engine/widget/ClipboardMime.h"
#include "engine/widget/EditorHexGrid.h"
#include "tests/common/ModalScript.h"
#include "tests/common/QtTestSupport.h"
#include "tests/common/SparseFile.h"
#include "tests/common/TempDir.h"

using editor::EditorWindow;
using testutil::ModalScript;
using Bytes = std::vector<uint8_t>;

namespace {

// Each test starts from cleared settings and an empty clipboard. Windows live in the vector and
// are destroyed when it is cleared or the fixture ends.
class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testutil::EnsureApplication();
    editor::AppSettings().clear();
    QGuiApplication::clipboard()->clear();
  }
  // Opens an untitled window holding the given bytes, with no selection and an empty undo list, so
  // only the test's own edits can be undone. The grid gets the focus so that key clicks reach it.
  EditorWindow* Window(const Bytes& bytes) {
    windows.push_back(std::make_unique<EditorWindow>());
    EditorWindow* window = windows.back().get();
    window->show();
    window->StartUntitled();
    if (!bytes.empty()) window->Grid()->AppendBuffer(bytes.data(), static_cast<int32_t>(bytes.size()), false);
    window->Grid()->ResetSelection(false);
    window->Grid()->ClearUndo();
    window->Grid()->setFocus();
    return window;
  }
  static Bytes BytesOf(const EditorWindow* window) {
    const auto* hexed = window->Grid();
    return hexed->Bytes().ReadRange(0, hexed->DataSize());
  }
  static void PutText(const QByteArray& text) {
    // setMimeData hands ownership of the QMimeData to the clipboard, so it is not deleted here.
    auto* mime = new QMimeData;
    mime->setData(engine::clipmime::kText, text);
    QGuiApplication::clipboard()->setMimeData(mime);
  }
  // Text and markup: different data, so the format is asked for.
  static void PutTextAndHtml(const QByteArray& text) {
    auto* mime = new QMimeData;
    mime->setData(engine::clipmime::kText, text);
    mime->setData(engine::clipmime::kHtml, "<b>" + text + "</b>");
    QGuiApplication::clipboard()->setMimeData(mime);
  }
  // True while the editor's own format is on the clipboard.
  static bool ClipboardHoldsOwnData() {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    return mime && mime->hasFormat(engine::clipmime::kOwn);
  }
  // The pointer to member picks one action out of the window's EditorCommands.
  static QAction* Command(EditorWindow* window, QAction* editor::EditorCommands::*action) {
    return window->Menus()->Commands().*action;
  }
  static void Trigger(EditorWindow* window, QAction* editor::EditorCommands::*action) {
    // States are updated first so isEnabled reflects the current selection and clipboard. A failed
    // ASSERT returns only from this helper, and the test goes on.
    window->Menus()->UpdateStates();
    QAction* command = Command(window, action);
    ASSERT_TRUE(command->isEnabled());
    command->trigger();
  }
  std::vector<std::unique_ptr<EditorWindow>> windows;
};

TEST_F(ClipboardTest, CopyInOneWindowPastesExactlyInAnother) {
  EditorWindow* source = Window({0x41, 0x00, 0x42, 0x00});
  // The selection is three bytes: the text form is just "A", while the paste below receives all
  // three bytes.
  source->Grid()->SetSelection(0, 2);
  Trigger(source, &editor::EditorCommands::copy);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("A"));

  EditorWindow* target = Window({0x10, 0x20});
  // In insert mode with the cursor at 0, the three bytes go in before 0x10 0x20.
  target->Grid()->SetInsertMode(true);
  ModalScript none({});  // the own format asks nothing
  Trigger(target, &editor::EditorCommands::paste);
  EXPECT_EQ(BytesOf(target), (Bytes{0x41, 0x00, 0x42, 0x10, 0x20}));
  EXPECT_EQ(target->Grid()->UndoDescription(), engine::kPasteDescription);
  EXPECT_TRUE(none.boxes().empty());
}

TEST_F(ClipboardTest, KeysCutAndPasteWithCtrlAlone) {
  EditorWindow* window = Window({1, 2, 3, 4});
  auto* hexed = window->Grid();
  hexed->SetSelection(1, 2);
  // Ctrl+X cuts bytes 1 and 2, and Ctrl+Shift+V then changes nothing.
  QTest::keyClick(hexed, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(BytesOf(window), (Bytes{1, 4}));
  EXPECT_EQ(hexed->UndoDescription(), engine::kCutDescription);
  QTest::keyClick(hexed, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(BytesOf(window), (Bytes{1, 4}));
  hexed->SetInsertMode(true);
  hexed->ResetSelection(false);
  // Ctrl+V in insert mode puts the two cut bytes back, giving four bytes again.
  QTest::keyClick(hexed, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(BytesOf(window).size(), 4u);
}

TEST_F(ClipboardTest, CopyAsHexTextAndItsPasteBack) {
  EditorWindow* window = Window({0x41, 0x00, 0x42});
  window->Grid()->SetSelection(0, 2);
  Trigger(window, &editor::EditorCommands::copyHexText);
  // Two hex digits per byte with no separators.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("410042"));
  // Copying as hex text does not turn on hex-text pasting; choosing it in the format dialog does,
  // as a later test shows.
  EXPECT_FALSE(window->Clipboard()->ClipboardAsHexText());
}

// Desktop text is UTF-8; the grid's characters travel as themselves.
TEST_F(ClipboardTest, TextTravelsAsTheCharactersTheGridShows) {
  // "caf" and 0xE9, which the grid shows as é, become the UTF-8 text "café".
  EditorWindow* window = Window({0x63, 0x61, 0x66, 0xE9});
  window->Grid()->SetSelection(0, 3);
  Trigger(window, &editor::EditorCommands::copy);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("caf\u00E9"));
  EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(engine::clipmime::kFileContents), QByteArray("caf\xE9"))
      << "raw bytes still travel as they are";

  // All four bytes are selected, so the three pasted bytes replace them, and each é becomes 0xE9
  // again.
  window->Grid()->SetSelection(0, 3);
  PutText("\xC3\xA9t\xC3\xA9");
  Trigger(window, &editor::EditorCommands::paste);
  EXPECT_EQ(BytesOf(window), (Bytes{0xE9, 't', 0xE9}));

  window->Grid()->SetInsertMode(true);
  PutText("\xE2\x9C\x93");  // a check mark: no such character in Windows-1252
  ModalScript refused({});
  QTest::keyClick(window->Grid(), Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(refused.boxes().size(), 1u);
  EXPECT_EQ(BytesOf(window), (Bytes{0xE9, 't', 0xE9}));

  // In Unicode mode the field shows 16-bit units, and they are the text.
  EditorWindow* units = Window({0x41, 0x00, 0xE9, 0x00});
  // The bytes are read as the 16-bit little-endian units 0x0041 and 0x00E9.
  units->Grid()->SetUnicodeChars(true);
  units->Grid()->SetSelection(0, 3);
  Trigger(units, &editor::EditorCommands::copy);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("A\u00E9"));
}

TEST_F(ClipboardTest, TextAlonePastesWithoutAQuestion) {
  EditorWindow* window = Window({});
  PutText("ab\n");
  ModalScript none({});
  Trigger(window, &editor::EditorCommands::paste);
  EXPECT_EQ(BytesOf(window), (Bytes{'a', 'b', '\n'}));
  EXPECT_TRUE(none.boxes().empty());
}

TEST_F(ClipboardTest, ForeignTextAsksForTheFormatAndRemembersIt) {
  EditorWindow* window = Window({});
  // As hex text, spaces and '-' are skipped and the lone trailing 1 makes no byte, leaving DE AD
  // BE EF.
  PutTextAndHtml("de ad-BE ef 1");
  QStringList offered;
  {
    ModalScript script({[&](QWidget* modal) {
      auto* dialog = static_cast<editor::FormatChoiceDialog*>(modal);
      for (int i = 0; i < dialog->List()->count(); ++i) offered << dialog->List()->item(i)->text();
      EXPECT_TRUE(dialog->HexTextBox()->isEnabled());
      // Checking the box makes the paste read the text as hex digits.
      dialog->HexTextBox()->setChecked(true);
      dialog->accept();
    }});
    Trigger(window, &editor::EditorCommands::paste);
  }
  EXPECT_EQ(offered, (QStringList{"Text", "Unicode Text", "HTML Format"}));
  EXPECT_EQ(BytesOf(window), (Bytes{0xDE, 0xAD, 0xBE, 0xEF}));
  EXPECT_TRUE(window->Clipboard()->ClipboardAsHexText());

  // Unicode text: two bytes per character, and the next paste preselects it.
  window->Grid()->SetSelection(0, 3);
  PutTextAndHtml("h\xC3\xA9");
  {
    ModalScript unicode({[](QWidget* modal) {
      auto* dialog = static_cast<editor::FormatChoiceDialog*>(modal);
      // Row 1 is Unicode Text, for which the hex box is disabled.
      dialog->List()->setCurrentRow(1);
      EXPECT_FALSE(dialog->HexTextBox()->isEnabled());
      dialog->accept();
    }});
    Trigger(window, &editor::EditorCommands::paste);
  }
  // Each character becomes a 16-bit little-endian unit, replacing the four selected bytes.
  EXPECT_EQ(BytesOf(window), (Bytes{'h', 0, 0xE9, 0}));
  bool preselected = false;
  {
    ModalScript again({[&](QWidget* modal) {
      preselected = static_cast<editor::FormatChoiceDialog*>(modal)->List()->currentRow() == 1;
      // Rejecting the dialog cancels this third paste.
      static_cast<QDialog*>(modal)->reject();
    }});
    Trigger(window, &editor::EditorCommands::paste);
  }
  EXPECT_TRUE(preselected);
  EXPECT_EQ(BytesOf(window), (Bytes{'h', 0, 0xE9, 0})) << "a cancelled choice changes nothing";
}

// What other hex editors copy (and `xclip -t application/octet-stream`):
// raw bytes alone, pasted as they are without a question.
TEST_F(ClipboardTest, RawBytesFromOtherProgramsPasteAsTheyAre) {
  EditorWindow* window = Window({7});
  window->Grid()->SetInsertMode(true);
  auto* mime = new QMimeData;
  // Only the raw-bytes format is offered, NUL included.
  mime->setData(engine::clipmime::kFileContents, QByteArray("\x00\xE9\x0A", 3));
  QGuiApplication::clipboard()->setMimeData(mime);
  ModalScript none({});
  Trigger(window, &editor::EditorCommands::paste);
  // The bytes are inserted before the 7 at the cursor.
  EXPECT_EQ(BytesOf(window), (Bytes{0x00, 0xE9, 0x0A, 7}));
  EXPECT_TRUE(none.boxes().empty());
}

TEST_F(ClipboardTest, BadClipboardDataChangesNothing) {
  EditorWindow* window = Window({7});
  auto* mime = new QMimeData;
  // Own-format data that the paste rejects: it returns false and leaves no undo step.
  mime->setData(engine::clipmime::kOwn, QByteArray("MPTH\x01\x00\x01\x00\x09\x00\x00\x00"
                                                   "ab",
                                                   14));
  QGuiApplication::clipboard()->setMimeData(mime);
  EXPECT_FALSE(window->Clipboard()->PasteFromClipboard());
  EXPECT_EQ(BytesOf(window), (Bytes{7}));
  EXPECT_FALSE(window->Grid()->CanUndo());
}

TEST_F(ClipboardTest, ClosingTheWindowEmptiesTheClipboardUnlessFlushed) {
  EditorWindow* window = Window({1, 2});
  window->Grid()->SetSelection(0, 1);
  ASSERT_TRUE(window->Clipboard()->CopyToClipboard());
  // Destroys the window; the window pointer dangles until it is reassigned below.
  windows.clear();
  EXPECT_FALSE(ClipboardHoldsOwnData());

  window = Window({1, 2});
  window->Grid()->SetSelection(0, 1);
  // With flushing set, the own data outlives the window.
  window->Clipboard()->SetFlushClipboardAtShutDown(true);
  ASSERT_TRUE(window->Clipboard()->CopyToClipboard());
  windows.clear();
  EXPECT_TRUE(ClipboardHoldsOwnData());

  // Data another program put there later stays when the window closes.
  window = Window({1, 2});
  window->Grid()->SetSelection(0, 1);
  ASSERT_TRUE(window->Clipboard()->CopyToClipboard());
  // Another program's text replaces the own data before the window closes.
  PutText("other");
  windows.clear();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("other"));
}

}  // namespace

// A selection larger than the clipboard sensibly holds is copied only when
// the user agrees; declined, the clipboard keeps what it had.
TEST_F(ClipboardTest, AVeryLargeCopyAsksFirst) {
  testutil::TempDir dir;
  // One byte over the size at which copying asks, held in a sparse file so that nothing near that
  // size is written.
  const int64_t size = engine::ClipboardController::kAskBeforeCopying + 1;
  if (!testutil::MakeSparseFile(dir / "big.bin", size, {{size - 1, 7}})) GTEST_SKIP() << "no sparse files here";
  // Put on the clipboard first so the declined copy can be seen to leave it alone.
  PutText("kept");
  EditorWindow* window = Window({});
  window->LoadDocument(QString::fromStdString((dir / "big.bin").string()));
  window->Grid()->SelectAll();
  {
    // Answers No to the one question and records what the question said.
    testutil::MessageBoxAnswerer answers({QMessageBox::No});
    EXPECT_FALSE(window->Clipboard()->CopyToClipboard());
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_TRUE(answers.seen()[0].text.startsWith("Copy 256 MiB to the clipboard?"));
  }
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
}
