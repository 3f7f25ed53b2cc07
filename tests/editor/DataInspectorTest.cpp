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

editor::HashTexts HashesOf(const std::string& content) {
  const engine::MemoryBytes bytes(reinterpret_cast<const uint8_t*>(content.data()), std::ssize(content));
  return editor::ComputeHashes(bytes, 0, std::ssize(content));
}

class DataInspectorTest : public EditorFixture {
 protected:
  EditorWindow* Open(const std::string& content) {
    window = OpenWindow("doc.bin", content);
    return window.get();
  }
  const std::string& Text(int entry) const { return window->Inspector()->Texts()[static_cast<size_t>(entry)]; }
  void WaitForHashes() {
    for (int i = 0; i < 2000 && window->Inspector()->HashesPending(); ++i) QTest::qWait(1);
  }
  std::unique_ptr<EditorWindow> window;
};

}  // namespace

TEST_F(DataInspectorTest, SummaryDescribesTheDocumentAsLoadedOrSaved) {
  const std::string content = "The quick brown fox jumps over the lazy dog";
  EditorWindow* editor = Open(content);
  EXPECT_EQ(Text(editor::kDocumentCrc), "414FA339");
  EXPECT_EQ(Text(editor::kDocumentMd5), "9E107D9D372BB6826BD81D3542A419D6");
  EXPECT_EQ(Text(editor::kDocumentSize), "43 B");
  QTest::keyClicks(editor->Grid(), "00");
  testutil::RunPostedEvents();
  EXPECT_EQ(Text(editor::kDocumentCrc), "414FA339") << "typing leaves the summary alone";
  ASSERT_TRUE(editor->SaveDocument(editor->DocumentPath()));
  EXPECT_NE(Text(editor::kDocumentCrc), "414FA339");
  EXPECT_EQ(Text(editor::kDocumentSize), "43 B") << "only a load writes the size";
}

TEST_F(DataInspectorTest, SelectionChecksumsAreComputedOncePerSelectionAndKept) {
  EditorWindow* editor = Open("The quick brown fox jumps over the lazy dog!");
  engine::EditorHexGrid* hexed = editor->Grid();
  hexed->SetSelection(0, 42);
  testutil::RunPostedEvents();
  EXPECT_EQ(Text(editor::kSelectionCrc), "414FA339");
  EXPECT_EQ(Text(editor::kSelectionCount), "43");
  const int runs = editor->Inspector()->SelectionHashRuns();
  editor->ShowCurrentState();
  editor->ShowCurrentState();
  EXPECT_EQ(editor->Inspector()->SelectionHashRuns(), runs) << "an unchanged selection is not hashed again";
  QTest::keyClick(hexed, Qt::Key_Right);  // a plain arrow key ends the selection
  testutil::RunPostedEvents();
  EXPECT_EQ(Text(editor::kSelectionCount), "0");
  EXPECT_EQ(Text(editor::kSelectionCrc), "414FA339") << "the last selection's checksums stay";
}

TEST_F(DataInspectorTest, LargeChecksumsArriveWithoutHoldingUpTheWindow) {
  const std::string content(DataInspector::kImmediateHashBytes * 3, 'z');
  EditorWindow* editor = Open(content);
  EXPECT_EQ(Text(editor::kDocumentMd5), DataInspector::kPending);
  editor->Grid()->SetSelection(0, static_cast<int64_t>(content.size()) - 1);
  testutil::RunPostedEvents();
  EXPECT_EQ(Text(editor::kSelectionMd5), DataInspector::kPending);
  WaitForHashes();
  const editor::HashTexts expected = HashesOf(content);
  EXPECT_EQ(Text(editor::kDocumentMd5), expected.md5);
  EXPECT_EQ(Text(editor::kSelectionCrc), expected.crc);
}

TEST_F(DataInspectorTest, AnEditRestartsTheDocumentChecksumsOverTheNewBytes) {
  std::string content(DataInspector::kImmediateHashBytes * 3, 'z');
  EditorWindow* editor = Open(content);
  editor->Grid()->Seek(0, 0);
  const uint8_t a = 'a';
  editor->Grid()->InsertBuffer(&a, 1, false, "", 0);
  WaitForHashes();
  content.insert(content.begin(), 'a');
  EXPECT_EQ(Text(editor::kDocumentMd5), HashesOf(content).md5);
}

TEST_F(DataInspectorTest, RowsShowTheirEntriesAndCopyThem) {
  EditorWindow* editor = Open(std::string("\x80", 1));
  testutil::RunPostedEvents();
  editor::InspectorTree* tree = editor->Inspector()->Tree();
  QTreeWidgetItem* data = tree->topLevelItem(1);
  ASSERT_EQ(data->text(0), "Data");
  QTreeWidgetItem* signed8 = data->child(0);
  EXPECT_EQ(signed8->text(1), "-128");
  EXPECT_EQ(signed8->child(0)->text(1), "FFFFFF80");
  tree->CopyValue(signed8->child(0));
  EXPECT_EQ(QApplication::clipboard()->text(), "FFFFFF80");
  EXPECT_TRUE(tree->CopyText(data).isEmpty()) << "a group header has no value";
  tree->setFocus();
  QTest::keyClick(tree, Qt::Key_PageUp, Qt::ControlModifier);
  EXPECT_FALSE(data->isExpanded());
  QTest::keyClick(tree, Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_TRUE(signed8->isExpanded());
}
