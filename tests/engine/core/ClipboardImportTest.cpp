/*
 * Checks how imported bytes reach the editor through an EditorProbe. DropEffectFor picks copy,
 * move or link from the drag's source, modifier keys and editor mode. Pastes, drops and moves each
 * become one undo step; under no size change they overwrite up to the end and never grow the
 * document. FileListBytes reads only a regular first file or lists names, never blocking on a
 * FIFO.
 */
#include "engine/core/ClipboardImport.h"

#include <gtest/gtest.h>

#include "engine/core/EngineErrors.h"
#include "tests/common/ErrorText.h"
#include "tests/common/StuckFifo.h"
#include "tests/common/TempDir.h"
#include "tests/engine/core/EditorProbe.h"

namespace {

using engine::DropEffect;
using Bytes = std::vector<uint8_t>;

TEST(ClipboardImport, DropEffects) {
  struct Case {
    engine::DragContext drag;
    DropEffect expected;
  };
  // Within the control a drag moves unless Ctrl, read-only or no size change forces a copy; from
  // elsewhere Shift moves unless the editor is read-only, and Shift over a file list links.
  const Case cases[] = {
      {.drag = {.fromThisControl = true}, .expected = DropEffect::Move},
      {.drag = {.fromThisControl = true, .ctrl = true}, .expected = DropEffect::Copy},
      {.drag = {.fromThisControl = true, .readOnly = true}, .expected = DropEffect::Copy},
      {.drag = {.fromThisControl = true, .noSizeChange = true}, .expected = DropEffect::Copy},
      {.drag = {}, .expected = DropEffect::Copy},
      {.drag = {.ctrl = true}, .expected = DropEffect::Copy},
      {.drag = {.shift = true}, .expected = DropEffect::Move},
      {.drag = {.readOnly = true, .shift = true}, .expected = DropEffect::Copy},
      {.drag = {.shift = true, .fileList = true}, .expected = DropEffect::Link},
      {.drag = {.fileList = true}, .expected = DropEffect::Copy},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(engine::DropEffectFor(cases[i].drag), cases[i].expected);
  }
}

TEST(ClipboardImport, PasteInsertsAtTheCaretAsOneStep) {
  EditorProbe editor({1, 2, 3});
  editor.SetInsertMode(true);
  editor.Place(1);
  // The zeros are inserted as given, and the whole paste is one undo step.
  EXPECT_TRUE(engine::PasteBytes(editor, {0, 9, 0}));
  EXPECT_EQ(editor.Bytes(), (Bytes{1, 0, 9, 0, 2, 3}));
  EXPECT_EQ(editor.UndoDescription(), engine::kPasteDescription);
  // An empty paste returns false and adds no step, so the single Undo restores the original bytes.
  EXPECT_FALSE(engine::PasteBytes(editor, {}));
  editor.Undo();
  EXPECT_EQ(editor.Bytes(), (Bytes{1, 2, 3}));
}

TEST(ClipboardImport, PasteUnderNoSizeChangeOverwritesUpToTheEnd) {
  EditorProbe editor(Bytes(8, 0));
  editor.SetNoSizeChange(true);
  editor.Place(5);
  // Only 3 of the 10 bytes fit between 5 and the end, and the size stays 8.
  EXPECT_TRUE(engine::PasteBytes(editor, Bytes(10, 0xAA)));
  EXPECT_EQ(editor.Bytes(), (Bytes{0, 0, 0, 0, 0, 0xAA, 0xAA, 0xAA}));
}

TEST(ClipboardImport, DropPositionLandsOnUnitsAndTheSelectionStart) {
  EditorProbe editor(Bytes(20, 0));
  editor.SetSelection(6, 9);
  // A position inside the selection 6 through 9 lands on its start; -3 clamps to 0 and 99 to the
  // size, 20.
  EXPECT_EQ(engine::DropPosition(editor, 8), 6);
  EXPECT_EQ(engine::DropPosition(editor, -3), 0);
  EXPECT_EQ(engine::DropPosition(editor, 99), 20);
  editor.SetBytesPerUnit(4);
  editor.ResetSelection(false);
  // With four-byte units, 7 rounds down to 4.
  EXPECT_EQ(engine::DropPosition(editor, 7), 4);
}

TEST(ClipboardImport, DropFromElsewhere) {
  EditorProbe editor({1, 2, 3, 4});
  EXPECT_TRUE(engine::DropBytes(editor, {9}, 1));
  EXPECT_EQ(editor.Bytes(), (Bytes{1, 9, 2, 3, 4}));
  EXPECT_EQ(editor.UndoDescription(), engine::kDropDescription);
  // Position 5 is the end, so the drop appends.
  EXPECT_TRUE(engine::DropBytes(editor, {7}, 5));
  EXPECT_EQ(editor.Bytes(), (Bytes{1, 9, 2, 3, 4, 7}));
  editor.SetSelection(2, 3);
  // The selection, from 2 through 3, is replaced by the dropped byte.
  EXPECT_TRUE(engine::DropBytes(editor, {8}, 2));
  EXPECT_EQ(editor.Bytes(), (Bytes{1, 9, 8, 4, 7}));
}

TEST(ClipboardImport, DropUnderNoSizeChangeOverwritesAndNeverAppends) {
  EditorProbe editor({1, 2, 3, 4});
  editor.SetNoSizeChange(true);
  EXPECT_TRUE(engine::DropBytes(editor, {8, 8, 8}, 2));
  // Two of the three bytes overwrite 2 and 3; the third is dropped because the size may not
  // change.
  EXPECT_EQ(editor.Bytes(), (Bytes{1, 2, 8, 8}));
  // At the end nothing can be overwritten, so the drop fails and the bytes stay as they were.
  EXPECT_FALSE(engine::DropBytes(editor, {5}, 4));
  EXPECT_EQ(editor.Bytes(), (Bytes{1, 2, 8, 8}));
}

TEST(ClipboardImport, MoveWithinTheControlIsOneUndoStep) {
  EditorProbe editor({1, 2, 3, 4, 5, 6});
  editor.SetSelection(1, 2);
  // Position 5 lies outside the selection and is kept, so bytes 2 and 3 end up just before 6.
  EXPECT_TRUE(engine::MoveSelection(editor, engine::DropPosition(editor, 5)));
  EXPECT_EQ(editor.Bytes(), (Bytes{1, 4, 5, 2, 3, 6}));
  EXPECT_EQ(editor.UndoDescription(), engine::kMoveDescription);
  editor.SetSelection(3, 4);
  EXPECT_TRUE(engine::MoveSelection(editor, 6));
  EXPECT_EQ(editor.Bytes(), (Bytes{1, 4, 5, 6, 2, 3}));
  // Each move is undone by a single Undo.
  editor.Undo();
  EXPECT_EQ(editor.Bytes(), (Bytes{1, 4, 5, 2, 3, 6}));
  editor.Undo();
  EXPECT_EQ(editor.Bytes(), (Bytes{1, 2, 3, 4, 5, 6}));
}

TEST(ClipboardImport, FileListBytes) {
  testutil::TempDir dir;
  testutil::WriteFile(dir / "a.bin", Bytes{0, 1, 2});
  const std::string a = (dir / "a.bin").string();
  // Refuses every large file; the small file here is read regardless.
  const engine::LargeFileDecision no = [](const std::string&, int64_t) { return false; };
  // Only the first entry is read, so the missing second path is ignored.
  EXPECT_EQ(engine::FileListBytes({a, "/nowhere"}, false, no), (Bytes{0, 1, 2}));
  // With names requested, each name is followed by a zero byte, and its non-UTF-8 byte is kept as
  // it is.
  const Bytes names = engine::FileListBytes({a, "/b\xE9"}, true, no);
  EXPECT_EQ(std::string(names.begin(), names.end()), a + std::string(1, '\0') + "/b\xE9" + std::string(1, '\0'));
  EXPECT_TRUE(engine::FileListBytes({}, false, no).empty());
  // A missing first file throws EFOpenError with some message.
  EXPECT_NE(testutil::ErrorOf<engine::EFOpenError>([&] { engine::FileListBytes({a + ".missing"}, false, no); }), "");
}

// A pasted list may name anything: the first entry is read only when it is a
// regular file, and nothing waits on a FIFO that nobody writes.
TEST(ClipboardImport, AFileListReadsOnlyARegularFirstFile) {
  testutil::TempDir dir;
  testutil::StuckFifo fifo(dir / "fifo");
  const engine::LargeFileDecision no = [](const std::string&, int64_t) { return false; };
  // A FIFO, a character device and a directory are all refused as not regular files.
  for (const std::string& name : {fifo.string(), std::string("/dev/null"), dir.path().string()}) {
    const std::string error =
        testutil::ErrorOf<engine::EFOpenError>([&] { engine::FileListBytes({name}, false, no); });
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << name << ": " << error;
  }
  EXPECT_FALSE(fifo.WasWaitedOn());
}

}  // namespace
