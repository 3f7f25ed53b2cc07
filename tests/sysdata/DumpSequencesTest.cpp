/*
 * Drives the memory and disk dump sequences end to end through their modal dialogs. The fixture
 * builds a 1 MiB patterned memory image holding an SMBIOS table and entry point, and a fake sysfs
 * with one partitioned disk and one empty removable disk. It also sets up a DumpContext whose
 * error and information callbacks record their text. Each helper installs a ModalScript whose
 * steps, wrapped in Shown, act on the dialog once it opens, runs the sequence, and expects every
 * step to have been used. Tests check the returned path, the written bytes, the notes and the
 * recorded messages; failure cases check that nothing new is written and older files keep their
 * contents.
 */
#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <filesystem>

#include "sysdata/core/DiskCatalog.h"
#include "sysdata/core/PhysicalMemoryReader.h"
#include "sysdata/core/SmbiosReader.h"
#include "sysdata/core/FileSource.h"
#include "sysdata/ui/DiskDumpSequence.h"
#include "sysdata/ui/MemoryDumpDialog.h"
#include "sysdata/ui/MemoryDumpSequence.h"
#include "tests/common/QtTestSupport.h"
#include "tests/common/ScratchMount.h"
#include "tests/common/TempDir.h"
#include "tests/sysdata/DiskImageBuilder.h"
#include "tests/sysdata/DumpDialogsTestSupport.h"
#include "tests/sysdata/SmbiosImageBuilder.h"

namespace {

namespace fs = std::filesystem;
using dumptest::Check;
using dumptest::Choose;
using dumptest::Pick;
using dumptest::Shown;
using testutil::ModalScript;

// Address at which the sample SMBIOS table is placed in the memory image; the entry point written
// at 0xF0013 points back to it.
constexpr uint32_t kTableAddress = 0xE8000;

// A memory image with an SMBIOS entry point, a made-up sysfs tree, a
// folder for the dumps and one to fall back to; messages are recorded.
class DumpSequencesTest : public testing::Test {
 protected:
  // The image is 0x100000 bytes, so it covers addresses up to 0xFFFFF, including the 0xC0000 and
  // 0xF0000 ranges the dump cases read; sys is built from dir, which works because dir is declared
  // first and so is constructed first.
  DumpSequencesTest() : memoryImage(testutil::PatternBytes(0x100000, 9)), sys(dir / "root") {
    testutil::EnsureApplication();
    table = smbiostest::SampleTable();
    smbiostest::Put(memoryImage, kTableAddress, table);
    // The entry point lies inside the 0xF0000-0xFFFFF range, so it is also part of the bytes the
    // BIOS case expects; it carries the table's address and its size narrowed to 16 bits.
    smbiostest::Put(memoryImage, 0xF0013,
                    smbiostest::EntryPoint2(kTableAddress, static_cast<uint16_t>(table.size()), 4));
    testutil::WriteFile(dir / "mem.img", memoryImage);
    fs::create_directories(dir / "out");

    // 20480 sectors of 512 bytes gives the "10 MB" in the tree text, and the partition's 8192
    // sectors give "4 MB"; the partition starts at sector 2048, which the sda1 dump reads.
    sda = disktest::MbrImage(20480, {{0x83, 2048, 8192}});
    sys.AddDisk({.name = "sda", .model = "ST1", .sectors = 20480, .removable = false, .scsiType = "0", .backingFile = ""}, sda);
    sys.AddPartition("sda", "sda1", 1, 2048, 8192);
    // A removable disk with zero sectors and no image: it is listed but cannot be dumped, so
    // choosing it leaves OK disabled.
    sys.AddDisk({.name = "sdc", .model = "Card Reader", .sectors = 0, .removable = true, .scsiType = "0", .backingFile = ""});

    context.folder = QString::fromStdString((dir / "out").string());
    // The fallback folder is not created here; it is only reached when the main folder cannot be
    // written.
    context.fallbackFolder = QString::fromStdString((dir / "docs").string());
    context.showError = [this](const QString& text) { errors.push_back(text.toStdString()); };
    context.showInformation = [this](const QString& text) { notices.push_back(text.toStdString()); };
  }

  // An empty source means the fixture's mem.img, and the memory reader and the SMBIOS opener
  // always read the same file; the first SmbiosReader argument names a folder that is never
  // created.
  std::optional<sysdata::MemoryDumpResult> MemoryDump(ModalScript::Step step, const std::string& source = {}) {
    ModalScript script({Shown(step)});
    sysdata::PhysicalMemoryReader memory(source.empty() ? (dir / "mem.img").string() : source);
    sysdata::SmbiosReader smbios((dir / "no-tables").string(),
                                 sysdata::FileSource::Opener(source.empty() ? (dir / "mem.img").string() : source));
    auto result = sysdata::RunMemoryDump(memory, smbios, context);
    // A script left with unused steps means the dialog never opened or the sequence stopped early.
    EXPECT_TRUE(script.done());
    return result;
  }

  // Every step is wrapped in Shown before the script is installed; the catalog lists the fake
  // sysfs and reads through its device folder.
  std::optional<QString> DiskDump(std::vector<ModalScript::Step> steps) {
    for (auto& step : steps) step = Shown(step);
    ModalScript script(steps);
    sysdata::DiskCatalog catalog(sys.Sysfs(), sys.Devices());
    auto result = sysdata::RunDiskDump(catalog, context);
    EXPECT_TRUE(script.done());
    return result;
  }

  // Only names are returned, in directory order, so callers use it just for emptiness and counts.
  std::vector<std::string> OutFiles() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir / "out")) names.push_back(e.path().filename().string());
    return names;
  }

  testutil::TempDir dir;
  std::vector<uint8_t> memoryImage;
  std::vector<uint8_t> table;
  disktest::FakeSysfs sys;
  disktest::Bytes sda;
  sysdata::DumpContext context;
  std::vector<std::string> errors;
  std::vector<std::string> notices;
};

TEST_F(DumpSequencesTest, MemoryChoicesWriteTheirFiles) {
  // End offsets are exclusive: BIOS takes 0xF0000 up to 0xFFFFF, i.e. 0xFFFF bytes; Video BIOS
  // takes 0x7FFF bytes from 0xC0000; Custom takes start c0000 plus size 1000, i.e. 0x1000 bytes,
  // and names the file after both ends.
  struct Case {
    const char* name;
    ModalScript::Step step;
    std::string fileName;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {.name = "BIOS",
       .step = ModalScript::Click("Button1"),
       .fileName = "BIOS.dump",
       .bytes = {memoryImage.begin() + 0xF0000, memoryImage.begin() + 0xFFFFF}},
      {.name = "Video BIOS",
       .step = Choose("rb3", ModalScript::Click("Button1")),
       .fileName = "VIDEOBIOS.dump",
       .bytes = {memoryImage.begin() + 0xC0000, memoryImage.begin() + 0xC7FFF}},
      {.name = "Custom",
       .step = Choose("rb4", ModalScript::Type("eStart", "c0000", ModalScript::Type("eSize", "1000", ModalScript::Click("Button1")))),
       .fileName = "000C0000-000C1000.dump",
       .bytes = {memoryImage.begin() + 0xC0000, memoryImage.begin() + 0xC1000}},
      {.name = "SMBIOS", .step = Choose("rb2", ModalScript::Click("Button1")), .fileName = "SMBIOS.dump", .bytes = table},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = MemoryDump(c.step);
    ASSERT_TRUE(result);
    EXPECT_EQ(fs::path(result->path.toStdString()), dir / "out" / c.fileName);
    EXPECT_EQ(testutil::ReadFile(dir / "out" / c.fileName), c.bytes);
    // Only the SMBIOS dump comes with notes; every other choice returns them empty.
    EXPECT_EQ(result->notes.isEmpty(), c.fileName != "SMBIOS.dump");
  }
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(notices.empty());
  // The structure list for the notepad, at offsets in the dump.
  const auto smbios = MemoryDump(Choose("rb2", ModalScript::Click("Button1")));
  // The notes list each structure at its offset within the dumped table, not at its address in
  // memory.
  EXPECT_TRUE(smbios->notes.contains("00000029     1  0x0001      27  System Information"));
}

TEST_F(DumpSequencesTest, MemoryDialogOffersWhatIsThere) {
  bool smbiosOffered = true, customBefore = true, customWith = false, customAfter = true;
  QString caption, start, size;
  // The lambda records the initial state, then clicks rb4 to see both fields enabled and rb1 to
  // see them disabled again.
  const auto look = [&](QWidget* modal) {
    caption = modal->windowTitle();
    smbiosOffered = modal->findChild<QRadioButton*>("rb2")->isEnabled();
    auto* eStart = modal->findChild<QLineEdit*>("eStart");
    start = eStart->text();
    size = modal->findChild<QLineEdit*>("eSize")->text();
    customBefore = eStart->isEnabled();
    modal->findChild<QRadioButton*>("rb4")->click();
    customWith = eStart->isEnabled() && modal->findChild<QLineEdit*>("eSize")->isEnabled();
    modal->findChild<QRadioButton*>("rb1")->click();
    customAfter = eStart->isEnabled();
  };
  // Memory without an entry point: "System Management BIOS" is not offered.
  testutil::WriteFile(dir / "plain.img", std::vector<uint8_t>(0x100000, 0));
  // An all-zero image has no entry point, so rb2 is disabled; rejecting returns no result and
  // writes nothing.
  EXPECT_FALSE(MemoryDump(Check(look, ModalScript::Reject()), (dir / "plain.img").string()));
  EXPECT_EQ(caption, "Memory Dump");
  EXPECT_FALSE(smbiosOffered);
  // The custom fields start filled with start 00000000 and size FFF, but stay disabled until rb4
  // is chosen.
  EXPECT_EQ(start, "00000000");
  EXPECT_EQ(size, "FFF");
  EXPECT_FALSE(customBefore);
  EXPECT_TRUE(customWith);
  EXPECT_FALSE(customAfter);
  EXPECT_TRUE(OutFiles().empty());

  // With the fixture's image the entry point is found, so rb2 is enabled.
  EXPECT_FALSE(MemoryDump(Check(look, ModalScript::Reject())));
  EXPECT_TRUE(smbiosOffered);
}

TEST_F(DumpSequencesTest, MemoryDialogIsWideEnoughForItsTitle) {
  // The desktop shows the title with the program's name added.
  const QString program = QApplication::applicationDisplayName();
  QApplication::setApplicationDisplayName(QStringLiteral("Datavisor"));
  sysdata::MemoryDumpDialog dialog(false, 0, 0);
  dialog.show();
  QFont bold = dialog.font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  // The title's text, and the bar's icon, minimise, maximise and close buttons: each a square
  // as high as the bar, about one and a half lines.
  const int needed = metrics.horizontalAdvance(QStringLiteral("Memory Dump \u2014 Datavisor")) + 4 * (3 * metrics.height() / 2);
  EXPECT_GE(dialog.width(), needed);
  // EXPECT_GE does not return, so the display name is always restored for later tests.
  QApplication::setApplicationDisplayName(program);
}

TEST_F(DumpSequencesTest, ARefusedInputKeepsTheDialogOpen) {
  bool stillOpen = false;
  // Clearing eSize makes the size invalid; clicking Button1 must then show an error without
  // closing, and reject closes it afterwards.
  const auto result = MemoryDump(Choose("rb4", ModalScript::Type("eSize", "", [&](QWidget* modal) {
    modal->findChild<QPushButton*>("Button1")->click();
    stillOpen = modal->isVisible();
    static_cast<QDialog*>(modal)->reject();
  })));
  EXPECT_TRUE(stillOpen);
  EXPECT_FALSE(result);
  ASSERT_EQ(errors.size(), 1u);
  // The empty text is quoted in the message.
  EXPECT_EQ(errors[0], "Size: '' is not a valid hexadecimal number.");
  EXPECT_TRUE(OutFiles().empty());
}

TEST_F(DumpSequencesTest, AFailedMemoryReadShowsWhyAndOpensNothing) {
  // A 13-byte file under the name the BIOS choice would write; it must survive the failed read
  // unchanged.
  testutil::WriteFile(dir / "out" / "BIOS.dump", std::string("an older dump"));
  // The source file does not exist, so the first read, at the start of the BIOS range, fails.
  const auto result = MemoryDump(ModalScript::Click("Button1"), (dir / "no-memory").string());
  EXPECT_FALSE(result);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Cannot read physical memory at 000F0000: No such file or directory");
  EXPECT_EQ(testutil::ReadFile(dir / "out" / "BIOS.dump").size(), 13u);
  EXPECT_EQ(OutFiles().size(), 1u);

  // An entry point without a table offers the choice, but there is nothing to write.
  smbiostest::Put(memoryImage, 0xF0013, smbiostest::EntryPoint2(0, 0x40, 1));
  testutil::WriteFile(dir / "mem.img", memoryImage);
  // The choice is still offered but yields a second error instead of a file.
  EXPECT_FALSE(MemoryDump(Choose("rb2", ModalScript::Click("Button1"))));
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[1], "The SMBIOS entry point names no structure table.");
  EXPECT_EQ(OutFiles().size(), 1u);
}

TEST_F(DumpSequencesTest, CancelWritesNothingAndSaysNothing) {
  // The progress runner calls the work with a callback that asks to cancel on its first report, so
  // both sequences stop before writing and return no result.
  context.withProgress = [](const std::function<void(const engine::ProgressEvent&)>& work) {
    work([](engine::ProgressKind, const std::string&, int, bool& cancel) { cancel = true; });
  };
  EXPECT_FALSE(MemoryDump(ModalScript::Click("Button1")));
  // Cancelling is silent: no error is recorded for either sequence.
  EXPECT_FALSE(DiskDump({Pick("ST1", ModalScript::Click("bOK"))}));
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(OutFiles().empty());
}

TEST_F(DumpSequencesTest, AnUnwritableFolderSendsTheDumpToTheFallback) {
  ReadOnlyFolder readOnly;
  // The test skips when no folder can be made read-only here.
  if (!readOnly.available() || !readOnly.lock()) GTEST_SKIP() << "no read-only folder can be made here";
  context.folder = QString::fromStdString(readOnly.path().string());
  const auto result = MemoryDump(ModalScript::Click("Button1"));
  ASSERT_TRUE(result);
  EXPECT_EQ(fs::path(result->path.toStdString()), dir / "docs" / "BIOS.dump");
  // Same 0xFFFF bytes as the BIOS case, now in the fallback folder.
  EXPECT_EQ(testutil::ReadFile(dir / "docs" / "BIOS.dump").size(), 0xFFFFu);
  ASSERT_EQ(notices.size(), 1u);
  // One notice names the refused folder, the fallback folder and the file name.
  EXPECT_EQ(notices[0], "The folder " + readOnly.path().string() + " cannot be written, so the dump was saved in " +
                            (dir / "docs").string() + " as BIOS.dump.");
  EXPECT_TRUE(errors.empty());
}

TEST_F(DumpSequencesTest, DiskTreeAndSelection) {
  QStringList texts;
  std::vector<bool> okAfter;
  // Records whether OK is enabled at each point the script calls it.
  const auto okState = [&](QWidget* modal) { okAfter.push_back(modal->findChild<QPushButton*>("bOK")->isEnabled()); };
  const auto look = [&](QWidget* modal) {
    EXPECT_EQ(modal->windowTitle(), "Disk Dump");
    EXPECT_EQ(modal->findChild<QLineEdit*>("eSector")->text(), "0");
    EXPECT_EQ(modal->findChild<QLineEdit*>("eCount")->text(), "1");
    for (QTreeWidgetItemIterator it(modal->findChild<QTreeWidget*>("Tree")); *it; ++it) texts << (*it)->text(0);
    okState(modal);
  };
  // The scripted order is: look at the opened dialog, pick Card Reader, record, pick sda1, record,
  // click OK.
  const auto result = DiskDump({Check(look, Pick("Card Reader", Check(okState, Pick("sda1", Check(okState, ModalScript::Click("bOK"))))))});
  // Items appear in tree order: the disk, then its partition, then the next disk; the card reader
  // shows no size.
  EXPECT_EQ(texts, QStringList({"ST1 (10 MB)", "sda1: (Primary Linux - 4 MB)", "Card Reader"}));
  // OK is disabled with nothing chosen and with the zero-sector reader chosen, and enabled once
  // sda1 is chosen.
  EXPECT_EQ(okAfter, std::vector<bool>({false, false, true}));
  ASSERT_TRUE(result);
  // Default sector 0 and count 1 give "Sector 0-1"; sectors count from the partition's start, so
  // the bytes are disk sector 2048.
  EXPECT_EQ(fs::path(result->toStdString()), dir / "out" / "sda1 (Sector 0-1).dump");
  EXPECT_EQ(testutil::ReadFile(dir / "out" / "sda1 (Sector 0-1).dump"),
            std::vector<uint8_t>(sda.begin() + 2048 * 512, sda.begin() + 2049 * 512));
}

TEST_F(DumpSequencesTest, DiskSectorsGoToTheNamedFile) {
  // A refused count is shown and can be mended in the same dialog.
  const auto result = DiskDump({Pick("ST1", ModalScript::Type("eSector", "10", ModalScript::Type("eCount", "0", [](QWidget* modal) {
    modal->findChild<QPushButton*>("bOK")->click();
    modal->findChild<QLineEdit*>("eCount")->setText("256");
    modal->findChild<QPushButton*>("bOK")->click();
  })))});
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Sectors to read: 0 is out of range; between 1 and 9007199254740992 sectors can be read.");
  ASSERT_TRUE(result);
  // The name runs from the start sector to start plus count, 10 + 256 = 266, and the bytes are
  // disk sectors 10 to 265.
  EXPECT_EQ(fs::path(result->toStdString()), dir / "out" / "ST1 (Sector 10-266).dump");
  EXPECT_EQ(testutil::ReadFile(dir / "out" / "ST1 (Sector 10-266).dump"),
            std::vector<uint8_t>(sda.begin() + 10 * 512, sda.begin() + 266 * 512));
}

TEST_F(DumpSequencesTest, AFailedDiskReadNeitherWritesNorOpensAnOlderFile) {
  // A stale file under exactly the name the request would produce, so a failed read must not be
  // mistaken for success.
  const auto stale = dir / "out" / "ST1 (Sector 20470-20490).dump";
  testutil::WriteFile(stale, std::string("an older dump"));
  // Sectors 20470 to 20489 run past the disk's 20480 sectors.
  const auto result = DiskDump({Pick("ST1", ModalScript::Type("eSector", "20470", ModalScript::Type("eCount", "20", ModalScript::Click("bOK"))))});
  EXPECT_FALSE(result);
  ASSERT_EQ(errors.size(), 1u);
  // The message names the device path, where the disk ends and the end the request needed, 20470 +
  // 20 = 20490.
  EXPECT_EQ(errors[0], "Cannot read " + sys.Devices() + "/sda: it ends at sector 20480, before sector 20490");
  EXPECT_EQ(testutil::ReadFile(stale).size(), 13u);
  EXPECT_EQ(OutFiles().size(), 1u);
}

}  // namespace
