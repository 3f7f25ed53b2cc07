/*
 * Exercises the data inspector of an editor window opened on a temporary file. Each test reads
 * inspector entries by index through Text and drives the grid or the inspector tree. The tests
 * cover several behaviours: the summary hashes follow loads and saves but not typing; selection
 * checksums are computed only while their rows are expanded; inputs three times
 * kImmediateHashBytes long show kPending until background hashing ends; and an undo finds earlier
 * results again. SelectionHashRuns counts the selection hash runs, so a test proves caching by
 * comparing that count before and after. HashesOf supplies reference texts for inputs too long to
 * write out.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "editor/core/HashJob.h"
#include "editor/ui/DataInspector.h"
#include "editor/ui/EditorWindow.h"
#include "editor/ui/InspectorTree.h"
#include "engine/widget/EditorHexGrid.h"
#include "tests/editor/EditorFixture.h"

using editor::DataInspector;
using editor::EditorWindow;

namespace {

// Hashes the whole string, from offset 0 over its full signed length, through
// editor::ComputeHashes, giving the texts that large inputs are compared against.
editor::HashTexts HashesOf(const std::string& content) {
  // The cast lets the string's chars be read as uint8_t, and std::ssize gives the signed length
  // that both calls take.
  const engine::MemoryBytes bytes(reinterpret_cast<const uint8_t*>(content.data()), std::ssize(content));
  return editor::ComputeHashes(bytes, 0, std::ssize(content));
}

// Holds one window per test in a member, so it stays alive for the whole test body and is
// destroyed with the fixture.
class DataInspectorTest : public EditorFixture {
 protected:
  // Always names the file doc.bin; opening again replaces the member and destroys the earlier
  // window.
  EditorWindow* Open(const std::string& content) {
    window = OpenWindow("doc.bin", content);
    return window.get();
  }
  // The entry is an index such as kDocumentCrc, cast for operator[], so the index must be within
  // the inspector's text list.
  const std::string& Text(int entry) const { return window->Inspector()->Texts()[static_cast<size_t>(entry)]; }
  void WaitForHashes() {
    // Polls while processing events, for up to 60 seconds. A timeout records a fatal failure that
    // only leaves this helper, so the calling test goes on to its checks.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window->Inspector()->HashesPending(); }, 60000));
  }
  // The selection's checksums are computed only while their rows are open.
  void ShowSelectionChecksums() { window->Inspector()->Tree()->RowOf(editor::kSelectionCount)->setExpanded(true); }
  // Compared before and after a step to show whether the selection was hashed again or a kept
  // result was reused.
  int SelectionRuns() const { return window->Inspector()->SelectionHashRuns(); }
  std::unique_ptr<EditorWindow> window;
};

}  // namespace

// The summary rows are written on load and on save. An edit in between leaves them showing the
// loaded bytes.
TEST_F(DataInspectorTest, SummaryDescribesTheDocumentAsLoadedOrSaved) {
  const std::string content = "The quick brown fox jumps over the lazy dog";
  EditorWindow* editor = Open(content);
  // The 43-byte sentence's hashes appear as upper-case hex without separators.
  EXPECT_EQ(Text(editor::kDocumentCrc), "414FA339");
  EXPECT_EQ(Text(editor::kDocumentMd5), "9E107D9D372BB6826BD81D3542A419D6");
  EXPECT_EQ(Text(editor::kDocumentSize), "43 B");
  // Typing "00" changes a byte in the grid, which does not touch the summary.
  QTest::keyClicks(editor->Grid(), "00");
  testutil::RunPostedEvents();
  EXPECT_EQ(Text(editor::kDocumentCrc), "414FA339") << "typing leaves the summary alone";
  // Saving writes the typed byte, and the summary CRC is recomputed over the saved bytes, so it no
  // longer matches the loaded value.
  ASSERT_TRUE(editor->SaveDocument(editor->DocumentPath()));
  EXPECT_NE(Text(editor::kDocumentCrc), "414FA339");
  EXPECT_EQ(Text(editor::kDocumentSize), "43 B") << "only a load writes the size";
}

// The document is the sentence plus '!', 44 bytes. Selecting offsets 0 to 42 covers exactly the
// 43-byte sentence, so the selection CRC equals the document CRC of the previous test.
TEST_F(DataInspectorTest, SelectionChecksumsAreComputedOncePerSelectionAndKept) {
  EditorWindow* editor = Open("The quick brown fox jumps over the lazy dog!");
  ShowSelectionChecksums();
  engine::EditorHexGrid* hexed = editor->Grid();
  // Both ends are inclusive: 0 to 42 is 43 bytes, which the count row shows.
  hexed->SetSelection(0, 42);
  testutil::RunPostedEvents();
  EXPECT_EQ(Text(editor::kSelectionCrc), "414FA339");
  EXPECT_EQ(Text(editor::kSelectionCount), "43");
  // ShowCurrentState re-renders the window twice without changing the selection, so the run count
  // must not move.
  const int runs = editor->Inspector()->SelectionHashRuns();
  editor->ShowCurrentState();
  editor->ShowCurrentState();
  EXPECT_EQ(editor->Inspector()->SelectionHashRuns(), runs) << "an unchanged selection is not hashed again";
  QTest::keyClick(hexed, Qt::Key_Right);  // a plain arrow key ends the selection
  testutil::RunPostedEvents();
  EXPECT_EQ(Text(editor::kSelectionCount), "0");
  EXPECT_EQ(Text(editor::kSelectionCrc), "414FA339") << "the last selection's checksums stay";
}

// The content is longer than kImmediateHashBytes, so neither the document nor the selection hashes
// are ready at once; both read kPending until WaitForHashes.
TEST_F(DataInspectorTest, LargeChecksumsArriveWithoutHoldingUpTheWindow) {
  const std::string content(DataInspector::kImmediateHashBytes * 3, 'z');
  EditorWindow* editor = Open(content);
  EXPECT_EQ(Text(editor::kDocumentMd5), DataInspector::kPending);
  ShowSelectionChecksums();
  // The high end is size-1 because the selection end is inclusive; this selects every byte.
  editor->Grid()->SetSelection(0, static_cast<int64_t>(content.size()) - 1);
  testutil::RunPostedEvents();
  EXPECT_EQ(Text(editor::kSelectionMd5), DataInspector::kPending);
  WaitForHashes();
  // The selection covers the whole document, so one HashesOf result serves both the document MD5
  // and the selection CRC.
  const editor::HashTexts expected = HashesOf(content);
  EXPECT_EQ(Text(editor::kDocumentMd5), expected.md5);
  EXPECT_EQ(Text(editor::kSelectionCrc), expected.crc);
}

// Inserting one byte at the front starts the document hashes again, showing kPending until they
// finish over the new bytes.
TEST_F(DataInspectorTest, AnEditRestartsTheDocumentChecksumsOverTheNewBytes) {
  std::string content(DataInspector::kImmediateHashBytes * 3, 'z');
  EditorWindow* editor = Open(content);
  editor->Grid()->Seek(0, 0);
  const uint8_t a = 'a';
  editor->Grid()->InsertBuffer(&a, 1, false, "", 0);
  testutil::RunPostedEvents();
  EXPECT_EQ(Text(editor::kDocumentMd5), DataInspector::kPending);
  WaitForHashes();
  // The copy gets the same leading 'a', so HashesOf gives the expected MD5 of the edited document.
  content.insert(content.begin(), 'a');
  EXPECT_EQ(Text(editor::kDocumentMd5), HashesOf(content).md5);
}

// The selection is hashed synchronously when its rows open, with no event run needed. Closing the
// enclosing top-level group counts as closed even though the Selection row itself stays expanded.
TEST_F(DataInspectorTest, SelectionChecksumsAreComputedOnlyWhileTheirRowsAreOpen) {
  EditorWindow* editor = Open("The quick brown fox jumps over the lazy dog!");
  editor->Grid()->SetSelection(0, 42);
  testutil::RunPostedEvents();
  EXPECT_EQ(SelectionRuns(), 0) << "the Selection row starts closed";
  ShowSelectionChecksums();
  EXPECT_EQ(SelectionRuns(), 1);
  EXPECT_EQ(Text(editor::kSelectionCrc), "414FA339");
  editor->Inspector()->Tree()->topLevelItem(0)->setExpanded(false);  // the group above closes
  editor->Grid()->SetSelection(0, 3);
  testutil::RunPostedEvents();
  EXPECT_EQ(SelectionRuns(), 1);
  editor->Inspector()->Tree()->topLevelItem(0)->setExpanded(true);
  EXPECT_EQ(SelectionRuns(), 2);
  // Selection 0 to 3 is the four bytes "The ", trailing space included, hashed when the group
  // reopens.
  EXPECT_EQ(Text(editor::kSelectionCrc), HashesOf("The ").crc);
}

// Closing the rows drops a pending large selection hash at once. Reopening them later hashes the
// last selection made, even after a key has ended that selection.
TEST_F(DataInspectorTest, ClosingTheRowsStopsALargeSelectionsChecksumsAndOpeningThemResumes) {
  const std::string content(DataInspector::kImmediateHashBytes * 3, 'q');
  EditorWindow* editor = Open(content);
  WaitForHashes();
  ShowSelectionChecksums();
  QTreeWidgetItem* selectionRow = editor->Inspector()->Tree()->RowOf(editor::kSelectionCount);
  // Starting at 1 leaves out the first byte, so the expected bytes are content.substr(1).
  editor->Grid()->SetSelection(1, static_cast<int64_t>(content.size()) - 1);
  testutil::RunPostedEvents();
  EXPECT_TRUE(editor->Inspector()->HashesPending());
  selectionRow->setExpanded(false);
  EXPECT_FALSE(editor->Inspector()->HashesPending());
  QTest::keyClick(editor->Grid(), Qt::Key_Right);  // the selection ends while its rows are closed
  testutil::RunPostedEvents();
  selectionRow->setExpanded(true);
  EXPECT_EQ(Text(editor::kSelectionMd5), DataInspector::kPending);
  WaitForHashes();
  EXPECT_EQ(Text(editor::kSelectionMd5), HashesOf(content.substr(1)).md5) << "the last selection's bytes";
}

// Changing one byte sends the selection back to kPending. Undo restores bytes whose hashes were
// already computed, so they are shown at once with no new run and nothing pending.
TEST_F(DataInspectorTest, UndoBackFindsALargeSelectionsChecksumsAgain) {
  std::string content(DataInspector::kImmediateHashBytes * 3, 'z');
  EditorWindow* editor = Open(content);
  ShowSelectionChecksums();
  engine::EditorHexGrid* hexed = editor->Grid();
  hexed->SetSelection(0, static_cast<int64_t>(content.size()) - 1);
  testutil::RunPostedEvents();
  WaitForHashes();
  const editor::HashTexts original = HashesOf(content);
  EXPECT_EQ(Text(editor::kSelectionMd5), original.md5);

  hexed->ChangeByte(1000, 'z', 'y');
  testutil::RunPostedEvents();
  EXPECT_EQ(Text(editor::kSelectionMd5), DataInspector::kPending);
  WaitForHashes();
  // The copy gets the same change so HashesOf can give the edited selection's MD5.
  content[1000] = 'y';
  EXPECT_EQ(Text(editor::kSelectionMd5), HashesOf(content).md5);

  const int runs = SelectionRuns();
  hexed->Undo();
  testutil::RunPostedEvents();
  EXPECT_FALSE(editor->Inspector()->HashesPending());
  EXPECT_EQ(Text(editor::kSelectionMd5), original.md5);
  EXPECT_EQ(Text(editor::kSelectionCrc), original.crc);
  EXPECT_EQ(SelectionRuns(), runs) << "found again, not computed";
}

// The document is the single byte 0x80. Read as signed 8-bit it is -128, and its child row shows
// that value sign-extended to 32 bits, FFFFFF80. The test then checks copying and that Ctrl+PageUp
// collapses the tree while Ctrl+PageDown expands it down to the value rows.
TEST_F(DataInspectorTest, RowsShowTheirEntriesAndCopyThem) {
  EditorWindow* editor = Open(std::string("\x80", 1));
  testutil::RunPostedEvents();
  editor::InspectorTree* tree = editor->Inspector()->Tree();
  // Top-level item 1 is the Data group and item 0 the group above it.
  QTreeWidgetItem* data = tree->topLevelItem(1);
  ASSERT_EQ(data->text(0), "Data");
  QTreeWidgetItem* signed8 = data->child(0);
  EXPECT_EQ(signed8->text(1), "-128");
  EXPECT_EQ(signed8->child(0)->text(1), "FFFFFF80");
  tree->CopyValue(signed8->child(0));
  EXPECT_EQ(QApplication::clipboard()->text(), "FFFFFF80");
  // Copying a group header gives an empty text, since only rows with a value have something to
  // copy.
  EXPECT_TRUE(tree->CopyText(data).isEmpty()) << "a group header has no value";
  tree->setFocus();
  QTest::keyClick(tree, Qt::Key_PageUp, Qt::ControlModifier);
  EXPECT_FALSE(data->isExpanded());
  QTest::keyClick(tree, Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_TRUE(signed8->isExpanded());
}
