#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/EngineErrors.h"
#include "tests/common/ErrorText.h"
#include "tests/common/TempDir.h"
#include "tests/engine/core/DocumentProbe.h"

// A document opened from a file reads its bytes from the file when they are
// needed. These tests make sure that never mixes other bytes into what it
// shows or saves: not when another program changes the file, and not when
// the document's own save rewrites the file that its pieces read.

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using testutil::ErrorOf;
using testutil::PatternBytes;
using testutil::ReadFile;
using testutil::TempDir;
using testutil::WriteFile;

namespace {

// Larger than one chunk of the chunk walk, so a save reads the file again
// after it wrote its first part.
constexpr size_t kSize = (size_t{9} << 20) + 123;

Bytes Contents(const engine::DocumentBuffer& doc) { return doc.Bytes().ReadRange(0, doc.DataSize()); }

// Inserts text at pos and returns what the document should hold then.
Bytes InsertInto(DocumentProbe& doc, Bytes expected, int32_t pos, const std::string& text) {
  doc.InsertRoom(text.data(), static_cast<int32_t>(text.size()), pos);
  expected.insert(expected.begin() + pos, text.begin(), text.end());
  return expected;
}

void OverwriteOnDisk(const fs::path& file, std::streamoff at, const std::string& text) {
  std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
  out.seekp(at);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

TEST(OpenedFile, SavesOverItsOwnFileWhateverThePiecesRead) {
  struct Case {
    const char* name;
    bool inPlace;     // the writer that rewrites the file itself (folder closed)
    bool hardLinked;  // a second link makes the renaming writer write in place too
  };
  for (const Case& c : {Case{"rename", false, false}, Case{"linked", false, true}, Case{"in place", true, false}}) {
    TempDir dir;
    const fs::path file = dir / "a.bin";
    const Bytes original = PatternBytes(kSize);
    WriteFile(file, original);
    if (c.hardLinked) fs::create_hard_link(file, dir / "link.bin");
    DocumentProbe doc;
    doc.SetCreateBackup(false);
    doc.LoadFromFile(file.string());
    Bytes expected = InsertInto(doc, original, 0, "front");
    expected = InsertInto(doc, expected, static_cast<int32_t>(kSize / 2), "middle");
    if (c.inPlace) {
      doc.SaveToFileInPlace(file.string(), true);
    } else {
      doc.SaveToFile(file.string(), true);
    }
    EXPECT_EQ(ReadFile(file), expected) << c.name;
    EXPECT_EQ(Contents(doc), expected) << c.name;
    if (c.hardLinked) EXPECT_EQ(ReadFile(dir / "link.bin"), expected) << c.name;
    // Saved twice: the document now reads the file it wrote.
    expected = InsertInto(doc, expected, 1, "again");
    doc.SaveToFile(file.string(), true);
    EXPECT_EQ(ReadFile(file), expected) << c.name;
    EXPECT_EQ(Contents(doc), expected) << c.name;
  }
}

TEST(OpenedFile, AFileChangedByAnotherProgramIsNotSaved) {
  TempDir dir;
  const fs::path file = dir / "a.bin";
  WriteFile(file, PatternBytes(100000));
  DocumentProbe doc;
  doc.LoadFromFile(file.string());
  doc.InsertRoom("x", 1, 0);
  OverwriteOnDisk(file, 500, "other program");
  // Opened and changed within one tick of the clock, the file would keep its time.
  fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(1));
  const Bytes changed = ReadFile(file);
  const std::string message = file.string() +
                              " was changed on disk by another program since it was opened. "
                              "Reload it before saving.";
  EXPECT_EQ(ErrorOf([&] { doc.SaveToFile(file.string(), true); }), message);
  EXPECT_EQ(ErrorOf([&] { doc.SaveToFile((dir / "copy.bin").string(), false); }), message);
  EXPECT_EQ(ReadFile(file), changed) << "nothing was written over it";
  EXPECT_FALSE(fs::exists(dir / "copy.bin"));

  // Once no byte comes from the file any more, the document saves again.
  doc.RemoveRange(0, doc.DataSize(), -1, -1);
  doc.AppendBytes("new", 3);
  doc.SaveToFile((dir / "copy.bin").string(), false);
  EXPECT_EQ(ReadFile(dir / "copy.bin"), (Bytes{'n', 'e', 'w'}));
}

// A file replaced by renaming leaves the opened one whole: the document still
// shows it, and saves it under another name.
TEST(OpenedFile, AFileReplacedUnderItsNameStillServesTheDocument) {
  TempDir dir;
  const fs::path file = dir / "a.bin";
  const Bytes original = PatternBytes(200000);
  WriteFile(file, original);
  DocumentProbe doc;
  doc.LoadFromFile(file.string());
  WriteFile(dir / "new.bin", std::string("replacement"));
  fs::rename(dir / "new.bin", file);
  EXPECT_EQ(Contents(doc), original);
  EXPECT_NE(ErrorOf([&] { doc.SaveToFile(file.string(), true); }), "");
  doc.SaveToFile((dir / "copy.bin").string(), false);
  EXPECT_EQ(ReadFile(dir / "copy.bin"), original);
}

// A file cut short under the document: the grid paints what is still there
// and zeros beyond, and never fails while painting; saving refuses.
TEST(OpenedFile, AFileCutShortIsPaintedAsFarAsItCanBeRead) {
  TempDir dir;
  const fs::path file = dir / "a.bin";
  const Bytes original = PatternBytes(300000);
  WriteFile(file, original);
  DocumentProbe doc;
  doc.LoadFromFile(file.string());
  fs::resize_file(file, 1000);
  EXPECT_EQ(doc.ReadByte(999), original[999]);
  EXPECT_EQ(doc.ReadByte(1000), 0);
  EXPECT_EQ(doc.ReadByte(299999), 0);
  EXPECT_NE(ErrorOf([&] { doc.SaveToFile((dir / "copy.bin").string(), false); }), "");
}

}  // namespace
