/*
 * Exercises the analysis commands of an editor window: string search, date search with its results
 * list, and comparison of two windows. Dialogs are answered by a ModalScript whose steps run in
 * order, one per modal that appears, and message boxes are recorded for checking. Results are read
 * back from the notepad text through Notes and from the window's Analysis results.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

#include "editor/ui/AnalysisCommands.h"
#include "editor/ui/EditorMenus.h"
#include "editor/ui/EditorWindow.h"
#include "editor/ui/Notepad.h"
#include "editor/ui/NotepadPanel.h"
#include "engine/widget/EditorHexGrid.h"
#include "tests/common/ModalScript.h"
#include "tests/editor/EditorFixture.h"

using editor::EditorWindow;
using testutil::ModalScript;

namespace {

class EditorAnalysisTest : public EditorFixture {
 protected:
  static QString Notes(EditorWindow* window) { return window->ToolPanel()->Editor()->toPlainText(); }
  // Fills the date and tolerance fields, found by object name, and accepts. The tolerance is
  // passed as text so that an invalid entry can be tried.
  static ModalScript::Step DateStep(const QDate& date, const QString& tolerance) {
    return [=](QWidget* modal) {
      modal->findChild<QDateEdit*>("dtpDate")->setDate(date);
      modal->findChild<QLineEdit*>("edTolerance")->setText(tolerance);
      static_cast<QDialog*>(modal)->accept();
    };
  }
};

// Lays the 64-bit value out as its 8 in-memory bytes, in the machine's byte order, to embed in a
// document.
std::string FileTime(uint64_t v) { return std::string(reinterpret_cast<const char*>(&v), 8); }

}  // namespace

TEST_F(EditorAnalysisTest, StringSearchAppendsBothScansToTheNotepad) {
  // The 12-byte literal needs its explicit length, since building a std::string from a plain char
  // pointer would stop at the first zero byte.
  auto window = OpenWindow("s.bin", std::string("Hello world") + '\0' + std::string("T\0e\0s\0t\0x\0\0\0", 12));
  ModalScript script({ModalScript::Accept()});
  window->Menus()->Commands().stringSearch->trigger();
  // 'd' and the zero after it make one unit at offset 10, where the Unicode run starts.
  EXPECT_EQ(Notes(window.get()).toStdString(),
            "ASCII string search\n  0x0000: Hello world\n\nUnicode string search\n  0x000A: dTestx");
}

TEST_F(EditorAnalysisTest, DateSearchListsAndMarksItsResultsUntilCleared) {
  // The two leading "xx" bytes put the 8-byte time at offset 2, as the 0x0002 result line shows.
  auto window = OpenWindow("d.bin", "xx" + FileTime(0x01C60E664EE94000) + "yy");  // 2006-01-01
  // The first search uses tolerance "3" and finds the time. The second gives "three", which is
  // refused with a box and leaves the results as they were.
  ModalScript script({DateStep(QDate(2008, 6, 15), "3"), DateStep(QDate(2008, 6, 15), "three")});
  window->Menus()->Commands().dateSearch->trigger();
  const QStringList lines = Notes(window.get()).split('\n');
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(window->ToolPanel()->Expanded()) << "the results open the notepad";
  EXPECT_TRUE(lines[0].startsWith("Datetime Analysis Results (")) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].startsWith("  0x0002: WIN 64 = ")) << lines[1].toStdString();
  ASSERT_EQ(window->Analysis()->Results().size(), 1u);
  window->Menus()->Commands().dateSearch->trigger();
  ASSERT_EQ(script.boxes().size(), 1u);
  EXPECT_EQ(script.boxes()[0].text, "'three' is not a valid integer value");
  EXPECT_EQ(window->Analysis()->Results().size(), 1u) << "a refused search changes nothing";
  window->Menus()->Commands().clearResults->trigger();
  // Clear Results empties the result list while the notepad's text stays.
  EXPECT_TRUE(window->Analysis()->Results().empty());
  EXPECT_EQ(Notes(window.get()).split('\n').size(), 2) << "the notepad keeps its lines";
}

// "0123456789" against "012x456789ab" differs at offset 3 only, and the right side's extra "ab"
// does not count. After byte 3 is changed to 'x' the count drops to 0. Destroying the right window
// makes the left forget its partner.
TEST_F(EditorAnalysisTest, ComparedWindowsWalkTheirDifferencesAndLetGoOfAClosedPartner) {
  auto left = OpenWindow("a.bin", "0123456789");
  auto right = OpenWindow("b.bin", "012x456789ab");
  left->SetComparePartner(right.get());
  right->SetComparePartner(left.get());
  // Waits up to about 200 short event rounds while the difference text still contains an ellipsis
  // character.
  for (int i = 0; i < 200 && left->DifferenceText().contains(QChar(0x2026)); ++i) QTest::qWait(1);
  EXPECT_EQ(left->DifferenceText(), "Differences: 1") << "the longer tail is no difference";
  left->Menus()->Commands().nextDifference->trigger();
  EXPECT_EQ(left->Grid()->Selection().low, 3);
  EXPECT_EQ(left->Grid()->SelCount(), 1);
  const uint8_t x = 'x';
  left->Grid()->ChangeByte(3, '3', x);
  for (int i = 0; i < 200 && left->DifferenceText() != "Differences: 0"; ++i) QTest::qWait(1);
  EXPECT_EQ(left->DifferenceText(), "Differences: 0") << "edits are counted again";
  right.reset();
  EXPECT_EQ(left->ComparePartner(), nullptr);
  EXPECT_FALSE(left->Menus()->Commands().nextDifference->isEnabled() && left->ComparePartner());
}
