/*
 * Tests hashing of document snapshots. A HashJob computes CRC and MD5 texts over a range of a
 * piece snapshot, a PieceFingerprint identifies a range by the pieces it is made of, and a
 * HashCache maps fingerprints to earlier results. The tests check four things: a job hashes the
 * snapshot taken when it is built, not later edits; Cancel makes a running or not yet started Run
 * throw EOperationCancelled; an undo brings the old fingerprint back; and the cache drops its
 * least recently used entry and forgets fingerprints whose source no longer exists.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "editor/core/HashCache.h"
#include "editor/core/HashJob.h"
#include "editor/core/PieceFingerprint.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/PieceTable.h"
#include "tests/common/TempDir.h"
#include "tests/engine/core/EditorProbe.h"

using editor::HashJob;
using editor::PieceFingerprint;

namespace {

using Bytes = std::vector<uint8_t>;

// Reference result: hashes one contiguous byte vector, which a job over the pieces of a snapshot
// must match exactly.
editor::HashTexts HashesOf(const Bytes& bytes, int64_t from, int64_t count) {
  return editor::ComputeHashes(engine::MemoryBytes(bytes), from, count);
}

// A document opened from a file (so its pieces read the file) with an editing view.
class FileDocument {
 public:
  // dir is declared before content and editor, so the directory exists before the load and is
  // removed only after the editor is destroyed.
  explicit FileDocument(size_t size) : content(testutil::PatternBytes(size)) {
    testutil::WriteFile(dir / "doc.bin", content);
    editor.LoadFromFile((dir / "doc.bin").string());
  }
  engine::PieceSnapshot Snapshot() const { return editor.Doc().Snapshot(); }
  // Fingerprint of the whole current document, from offset 0 to its size.
  PieceFingerprint Print() const { return PieceFingerprint::Of(Snapshot(), 0, Snapshot().Size()); }

  testutil::TempDir dir;
  Bytes content;
  EditorProbe editor;
};

// A file-like source that runs a hook on every read.
class WatchedSource final : public engine::ByteSource {
 public:
  explicit WatchedSource(int64_t size) : size_(size) {}
  int64_t Size() const override { return size_; }
  // Each read checks the range, counts itself, fills the buffer with 7 and then runs the hook, so
  // a test can act in the middle of a Run.
  void ReadAt(int64_t pos, std::span<uint8_t> out) const override {
    engine::CheckSourceRange(pos, static_cast<int64_t>(out.size()), size_);
    ++reads;
    std::fill(out.begin(), out.end(), uint8_t{7});
    if (onRead) onRead();
  }
  const std::string& Name() const override { return name_; }

  // mutable because ReadAt is const; tests reset it to zero between runs.
  mutable int reads = 0;
  std::function<void()> onRead;

 private:
  int64_t size_;
  std::string name_ = "watched";
};

}  // namespace

TEST(HashJob, HashesASnapshotRangeAsTheFlatBytesAndIgnoresLaterEdits) {
  FileDocument doc(300000);
  doc.editor.Seek(1000, 0);
  const std::string typed = "inserted";
  doc.editor.InsertBuffer(typed.data(), static_cast<int32_t>(typed.size()), false, "", 1000);
  doc.editor.ChangeByte(5, doc.content[5], 0xEE);
  // flat repeats the two edits by hand: the eight typed bytes at offset 1000 and byte 5 set to
  // 0xEE. Every snapshot taken now must hash to these bytes.
  Bytes flat = doc.content;
  flat.insert(flat.begin() + 1000, typed.begin(), typed.end());
  flat[5] = 0xEE;

  // All three jobs take their snapshot here, so the delete and insert below change only the
  // document.
  const HashJob whole(doc.Snapshot(), 0, std::ssize(flat));
  const HashJob part(doc.Snapshot(), 3, 2000);
  const HashJob empty(doc.Snapshot(), 10, 0);
  doc.editor.DeleteSelection();  // nothing selected: the snapshot must not see edits anyway
  doc.editor.InsertBuffer("x", 1, false, "", 0);
  EXPECT_EQ(whole.Run(), HashesOf(flat, 0, std::ssize(flat)));
  EXPECT_EQ(part.Run(), HashesOf(flat, 3, 2000));
  // A zero-length range gives the MD5 of no bytes.
  EXPECT_EQ(empty.Run().md5, "D41D8CD98F00B204E9800998ECF8427E");
}

TEST(HashJob, StopsSoonAfterBeingCancelled) {
  // int64_t{64} << 20 is 64 MiB, so hashing the whole source takes more than one read; the hook
  // cancels during the first.
  auto source = std::make_shared<WatchedSource>(int64_t{64} << 20);
  const engine::PieceTable table = engine::PieceTable::FromSource(source);
  HashJob job(table.Snapshot(), 0, source->Size());
  source->onRead = [&job] { job.Cancel(); };
  EXPECT_THROW(job.Run(), engine::EOperationCancelled);
  EXPECT_EQ(source->reads, 1) << "the first chunk's run is the last";

  HashJob before(table.Snapshot(), 0, source->Size());
  // Cancelling before Run makes it throw without reading anything.
  before.Cancel();
  source->reads = 0;
  EXPECT_THROW(before.Run(), engine::EOperationCancelled);
  EXPECT_EQ(source->reads, 0);
}

// Each edit changes the fingerprint; its undo brings the one from before back,
// small undo steps (which type the old bytes again) as well as large ones.
struct UndoCase {
  const char* name;
  std::function<void(EditorProbe&)> edit;
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const UndoCase& c, std::ostream* out) { *out << c.name; }

// Sets the byte at p to its old value with the lowest bit flipped, so the new byte always differs
// from the old one.
void FlipByte(EditorProbe& e, int32_t p) {
  const uint8_t old = e.ReadByte(p);
  e.ChangeByte(p, old, static_cast<uint8_t>(old ^ 1));
}

class FingerprintAfterUndo : public ::testing::TestWithParam<UndoCase> {};

TEST_P(FingerprintAfterUndo, IsTheOneFromBefore) {
  FileDocument doc(200000);
  const PieceFingerprint before = doc.Print();
  GetParam().edit(doc.editor);
  const PieceFingerprint edited = doc.Print();
  EXPECT_FALSE(edited == before);
  doc.editor.Undo();
  // The undo must restore the file's exact bytes. The fingerprint must then equal the first one
  // and have a single stretch, as the untouched file had.
  ASSERT_EQ(doc.editor.Bytes(), doc.content);
  EXPECT_TRUE(doc.Print() == before);
  EXPECT_EQ(doc.Print().Stretches().size(), 1u);
}

// The cases are overwrites at the first, an inner and the last byte (199999 of 200000), an insert,
// a small and a large delete, and a replace. The last lambda turns each case's name into the
// test's name.
INSTANTIATE_TEST_SUITE_P(Edits, FingerprintAfterUndo,
                         ::testing::Values(UndoCase{"OverwriteFirstByte", [](EditorProbe& e) { FlipByte(e, 0); }},
                                           UndoCase{"OverwriteInside", [](EditorProbe& e) { FlipByte(e, 777); }},
                                           UndoCase{"OverwriteLastByte", [](EditorProbe& e) { FlipByte(e, 199999); }},
                                           UndoCase{"Insert",
                                                    [](EditorProbe& e) { e.InsertBuffer("abc", 3, false, "", 500); }},
                                           UndoCase{"DeleteFew",
                                                    [](EditorProbe& e) {
                                                      e.SetSelection(10, 19);
                                                      e.DeleteSelection();
                                                    }},
                                           UndoCase{"DeleteMany",
                                                    [](EditorProbe& e) {
                                                      e.SetSelection(1000, 150000);
                                                      e.DeleteSelection();
                                                    }},
                                           UndoCase{"ReplaceFew",
                                                    [](EditorProbe& e) {
                                                      e.SetSelection(0, 3);
                                                      e.ReplaceSelection("zz", 2, false);
                                                    }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PieceFingerprint, TellsBytesFromOtherBytesOfTheSameSize) {
  FileDocument doc(10000);
  const engine::PieceSnapshot snapshot = doc.Snapshot();
  // Two ranges of the same length at different starts must differ, so the fingerprint depends on
  // where the bytes are, not only on how many there are.
  EXPECT_FALSE(PieceFingerprint::Of(snapshot, 0, 100) == PieceFingerprint::Of(snapshot, 1, 100));
  // Bytes typed over themselves are the bytes from before...
  doc.editor.SetSelection(50, 59);
  // The selection 50 to 59 includes both ends, so these ten bytes replace it exactly. Typing the
  // file's own bytes over it must give the untouched fingerprint again.
  doc.editor.ReplaceSelection(doc.content.data() + 50, 10, false);
  EXPECT_TRUE(doc.Print() == PieceFingerprint::Of(snapshot, 0, 10000));
  // ...but bytes repeated elsewhere only where they repeat.
  doc.editor.InsertBuffer(doc.content.data() + 60, 5, false, "", 60);
  EXPECT_TRUE(PieceFingerprint::Of(doc.Snapshot(), 0, 65) == PieceFingerprint::Of(snapshot, 0, 65));
  EXPECT_FALSE(PieceFingerprint::Of(doc.Snapshot(), 0, 70) == PieceFingerprint::Of(snapshot, 0, 70));
}

TEST(HashCache, KeepsTheMostRecentlyUsedAndForgetsGoneSources) {
  FileDocument doc(100);
  const engine::PieceSnapshot snapshot = doc.Snapshot();
  // One-byte fingerprints at distinct offsets of one snapshot give kCapacity distinct keys.
  const auto print = [&](int64_t from) { return PieceFingerprint::Of(snapshot, from, 1); };
  const auto texts = [](int64_t n) { return editor::HashTexts{.crc = std::to_string(n), .md5 = "m"}; };
  editor::HashCache cache;
  for (int64_t i = 0; i < static_cast<int64_t>(editor::HashCache::kCapacity); ++i) cache.Put(print(i), texts(i));
  EXPECT_EQ(cache.Find(print(0)), texts(0));  // now the most recent
  // The cache is already full, so this Put evicts the least recently used entry. After the Find
  // above, that entry is print(1).
  cache.Put(print(50), texts(50));
  EXPECT_EQ(cache.Size(), editor::HashCache::kCapacity);
  EXPECT_EQ(cache.Find(print(0)), texts(0));
  EXPECT_FALSE(cache.Find(print(1))) << "the least recently used went";
  EXPECT_EQ(cache.Find(print(50)), texts(50));

  PieceFingerprint gone;
  {
    // The table and its memory source end with this block, so the entry put here must stop
    // matching once the block is left.
    const engine::PieceTable table = engine::PieceTable::FromMemory({1, 2, 3}, "memory");
    gone = PieceFingerprint::Of(table.Snapshot(), 0, 3);
    cache.Put(gone, texts(-1));
    EXPECT_EQ(cache.Find(gone), texts(-1));
  }
  EXPECT_FALSE(cache.Find(gone)) << "another source may now live where that one was";
}
