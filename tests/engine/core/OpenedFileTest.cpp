#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/DiskChange.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/WriteTarget.h"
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
  // Save waits for the user's choice; Save As would mix old and new bytes.
  EXPECT_EQ(ErrorOf([&] { doc.SaveToFile(file.string(), true); }), engine::UndecidedChangeText(file.string()));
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

// Each way another program can change the file under an open document: what
// the document observes, what Save and Save As do before the user decides,
// and what Save does once the user keeps the document's version.
TEST(OpenedFile, ChangesOnDiskAreNamedAndSavingWaitsForADecision) {
  using engine::DiskChangeKind;
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> change;
    DiskChangeKind kind;
    bool saveAsWrites;    // the opened bytes are all still readable as they were
    bool keptSaveWrites;  // Save, once the user keeps the document's version
    std::string keptSaveError;
  };
  const auto touch = [](const fs::path& file) {
    // Within one tick of the clock the file would keep its time.
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(1));
  };
  const std::vector<Case> cases = {
      {"append",
       [&](const fs::path& f) {
         std::ofstream(f, std::ios::app | std::ios::binary) << "tail";
         touch(f);
       },
       DiskChangeKind::Modified, false, false, "changed on disk by another program"},
      {"rewrite",
       [&](const fs::path& f) {
         OverwriteOnDisk(f, 10, "other");
         touch(f);
       },
       DiskChangeKind::Modified, false, false, "changed on disk by another program"},
      {"truncate", [](const fs::path& f) { fs::resize_file(f, 1000); }, DiskChangeKind::Truncated, false, false,
       "bytes from 3E9h to 30D40h are lost"},
      {"rename over",
       [](const fs::path& f) {
         WriteFile(f.parent_path() / "new.bin", std::string("replacement"));
         fs::rename(f.parent_path() / "new.bin", f);
       },
       DiskChangeKind::Replaced, true, true, ""},
      {"delete", [](const fs::path& f) { fs::remove(f); }, DiskChangeKind::Deleted, true, true, ""},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const fs::path file = dir / "a.bin";
    const Bytes original = PatternBytes(200000);
    WriteFile(file, original);
    DocumentProbe doc;
    doc.LoadFromFile(file.string());
    EXPECT_EQ(doc.Doc().ChangeOnDisk().kind, DiskChangeKind::None) << c.name;
    const Bytes expected = InsertInto(doc, original, 1, "x");
    c.change(file);
    const engine::DiskChange change = doc.Doc().ChangeOnDisk();
    EXPECT_EQ(change.kind, c.kind) << c.name;
    const Bytes onDisk = fs::exists(file) ? ReadFile(file) : Bytes{};

    // A file under the name that is not the opened one is refused as such.
    const std::string saveError = c.kind == DiskChangeKind::Replaced ? engine::ReplacedOnDiskText(file.string())
                                                                     : engine::UndecidedChangeText(file.string());
    EXPECT_EQ(ErrorOf([&] { doc.SaveToFile(file.string(), true); }), saveError) << c.name;
    const fs::path copy = dir / "copy.bin";
    const std::string saveAsError = ErrorOf([&] { doc.SaveToFile(copy.string(), false); });
    EXPECT_EQ(saveAsError.empty(), c.saveAsWrites) << c.name << ": " << saveAsError;
    if (c.saveAsWrites) EXPECT_EQ(ReadFile(copy), expected) << c.name;

    doc.Doc().KeepDespite(change);
    const std::string keptError = ErrorOf([&] { doc.SaveToFile(file.string(), true); });
    if (c.keptSaveWrites) {
      EXPECT_EQ(keptError, "") << c.name;
      EXPECT_EQ(ReadFile(file), expected) << c.name;
      EXPECT_EQ(doc.Doc().ChangeOnDisk().kind, DiskChangeKind::None) << c.name;
    } else {
      EXPECT_NE(keptError.find(c.keptSaveError), std::string::npos) << c.name << ": " << keptError;
      EXPECT_EQ(ReadFile(file), onDisk) << c.name << ": nothing was written over it";
    }
  }
}
