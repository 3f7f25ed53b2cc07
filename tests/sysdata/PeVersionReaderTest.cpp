#include "tests/sysdata/PeImageBuilder.h"
#include "tests/common/TempDir.h"
#include "sysdata/core/PeVersionReader.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using petest::BuildPeImage;
using petest::BuildVersionResource;
using petest::BuiltImage;
using petest::Put16;
using petest::Put32;
using petest::VersionOptions;
using sysdata::PeVersionInfo;

const std::u16string kDescription = u"Datavisor hex editor";
const std::u16string kCopyright = u"© 2024 Orvane";

// The three lines of the file panel in one string, so a mismatch shows all.
std::string Summary(const std::optional<PeVersionInfo>& info) {
  // "none" keeps an absent result apart from one with empty fields, which shows as " |  | ".
  if (!info) return "none";
  return sysdata::FormatPeVersion(*info) + " | " + info->fileDescription + " | " + info->legalCopyright;
}

std::optional<PeVersionInfo> Read(const std::vector<uint8_t>& bytes) {
  return sysdata::ReadPeVersionInfo(bytes.data(), bytes.size());
}

// The single table uses the default key 040904B0. The translation's low word 0x0409 and high word
// 0x04B0 name that same table.
VersionOptions StandardVersion() {
  VersionOptions options;
  options.tables[0].strings = {{u"CompanyName", u"Orvane"}, {u"FileDescription", kDescription},
                               {u"LegalCopyright", kCopyright}};
  options.translations = {0x04B00409};
  return options;
}

// The fields are pe32Plus, withResources and version; the blob converts to the optional.
BuiltImage StandardImage(bool pe32Plus = false) {
  return BuildPeImage({pe32Plus, true, BuildVersionResource(StandardVersion())});
}

// The build number is not shown here: the cases show it only as "BETA 4" when the pre-release flag
// is set.
const std::string kStandardSummary = "1.2.3 | Datavisor hex editor | © 2024 Orvane";

// ---------------------------------------------------------------------------
// Well-formed images, in both optional-header formats.

class WellFormed : public testing::TestWithParam<bool> {};

TEST_P(WellFormed, VersionLineAndStrings) {
  struct Case {
    const char* name;
    std::function<void(VersionOptions&)> change;
    std::string summary;
  } cases[] = {
      {"plain release", [](VersionOptions&) {}, kStandardSummary},
      {"pre-release with build", [](VersionOptions& v) { v.fileFlags = 0x2; },
       "1.2.3 BETA 4 | Datavisor hex editor | © 2024 Orvane"},
      {"pre-release with build 0",
       [](VersionOptions& v) {
         // 0x3 includes the 0x2 flag, and a build of 0 drops the number after BETA.
         v.fileFlags = 0x3;
         v.build = 0;
       },
       "1.2.3 BETA | Datavisor hex editor | © 2024 Orvane"},
      {"pre-release flag outside the mask",
       [](VersionOptions& v) {
         v.fileFlags = 0x2;
         // The mask 0x3D clears bit 0x2, so the set flag must be ignored.
         v.fileFlagsMask = 0x3D;
       },
       kStandardSummary},
      {"largest numbers",
       [](VersionOptions& v) {
         // 65535 checks that the full 16-bit range is printed without sign or overflow.
         v.major = v.minor = v.release = v.build = 65535;
         v.fileFlags = 0x2;
       },
       "65535.65535.65535 BETA 65535 | Datavisor hex editor | © 2024 Orvane"},
      {"no copyright", [](VersionOptions& v) { v.tables[0].strings.pop_back(); }, "1.2.3 | Datavisor hex editor | "},
      {"no strings at all", [](VersionOptions& v) { v.tables.clear(); }, "1.2.3 |  | "},
      {"no fixed info", [](VersionOptions& v) { v.withFixedInfo = false; }, " | Datavisor hex editor | © 2024 Orvane"},
      {"characters beyond the BMP",
       [](VersionOptions& v) { v.tables[0].strings[1].second = u"Karte \U0001F5FA und Ü"; },
       "1.2.3 | Karte \U0001F5FA und Ü | © 2024 Orvane"},
      {"keys in other case",
       [](VersionOptions& v) {
         // Lookup ignores case both in string names and in the table key's hex digits.
         v.tables[0].strings[1].first = u"FILEDESCRIPTION";
         v.tables[0].key = u"040904b0";
       },
       kStandardSummary},
  };
  // Each case changes a fresh StandardVersion, so no change leaks into the next case.
  for (const auto& c : cases) {
    VersionOptions options = StandardVersion();
    c.change(options);
    const auto image = BuildPeImage({GetParam(), true, BuildVersionResource(options)});
    EXPECT_EQ(Summary(Read(image.bytes)), c.summary) << c.name;
  }
}

// The first translation wins even when its table comes second; with no translation, or one without
// a matching table, the first table is used.
TEST_P(WellFormed, TheTranslationPicksTheStringTable) {
  struct Case {
    const char* name;
    std::vector<uint32_t> translations;
    const char* description;
  } cases[] = {
      {"first translation matches the second table", {0x04B00409, 0x04B00407}, "English"},
      {"no translation: first table", {}, "Deutsch"},
      {"translation without a table: first table", {0x04E40411}, "Deutsch"},
  };
  for (const auto& c : cases) {
    VersionOptions options;
    // The German table is put first, so picking it shows the fallback rather than a match.
    options.tables = {{u"040704B0", {{u"FileDescription", u"Deutsch"}}},
                      {u"040904B0", {{u"FileDescription", u"English"}}}};
    options.translations = c.translations;
    const auto info = Read(BuildPeImage({GetParam(), true, BuildVersionResource(options)}).bytes);
    ASSERT_TRUE(info) << c.name;
    EXPECT_EQ(info->fileDescription, c.description) << c.name;
  }
}

// Both the image without resources and the one holding only the type-3 entry must give no result.
TEST_P(WellFormed, NoVersionResourceGivesNothing) {
  EXPECT_FALSE(Read(BuildPeImage({GetParam(), false, std::nullopt}).bytes)) << "no resources";
  EXPECT_FALSE(Read(BuildPeImage({GetParam(), true, std::nullopt}).bytes)) << "only an icon";
}

// Tries every prefix length from 0 to the whole image. Below versionDataEnd the reader must give
// nothing, since part of the payload is missing; beyond it, only section padding is lost.
TEST_P(WellFormed, EveryTruncationBeforeTheEndOfTheVersionDataGivesNothing) {
  const auto image = StandardImage(GetParam());
  for (size_t size = 0; size <= image.bytes.size(); ++size) {
    const std::vector<uint8_t> cut(image.bytes.begin(), image.bytes.begin() + static_cast<ptrdiff_t>(size));
    EXPECT_EQ(Summary(Read(cut)), size < image.versionDataEnd ? "none" : kStandardSummary) << "size " << size;
  }
}

INSTANTIATE_TEST_SUITE_P(PeVersionReader, WellFormed, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Pe32Plus" : "Pe32"; });

// Covers an empty input, a bare MZ, 4096 zero bytes, and a PE signature placed before MZ, plus a
// null pointer with a nonzero size.
TEST(PeVersionReader, FilesThatAreNoPeImage) {
  const std::vector<std::vector<uint8_t>> inputs = {
      {}, {'M', 'Z'}, std::vector<uint8_t>(4096, 0), std::vector<uint8_t>{'P', 'E', 0, 0, 'M', 'Z'}};
  for (const auto& bytes : inputs) EXPECT_FALSE(Read(bytes)) << bytes.size();
  EXPECT_FALSE(sysdata::ReadPeVersionInfo(nullptr, 100));
}

// The file overload: the full image, a copy one byte short of the version data's end, a path that
// does not exist and a directory all have to agree with the byte overload.
TEST(PeVersionReader, ReadsFromAFile) {
  testutil::TempDir dir;
  const auto image = StandardImage();
  testutil::WriteFile(dir / "app.exe", image.bytes);
  EXPECT_EQ(Summary(sysdata::ReadPeVersionInfo(dir / "app.exe")), kStandardSummary);

  const std::vector<uint8_t> cut(image.bytes.begin(),
                                 image.bytes.begin() + static_cast<ptrdiff_t>(image.versionDataEnd - 1));
  testutil::WriteFile(dir / "cut.exe", cut);
  EXPECT_EQ(Summary(sysdata::ReadPeVersionInfo(dir / "cut.exe")), "none");

  EXPECT_EQ(Summary(sysdata::ReadPeVersionInfo(dir / "missing.exe")), "none");
  EXPECT_EQ(Summary(sysdata::ReadPeVersionInfo(dir.path())), "none");
}

// ---------------------------------------------------------------------------
// Broken headers and resource trees. "none" where the version cannot be
// reached; the full result where the damage lies outside what is needed.

TEST(PeVersionReader, MalformedImages) {
  struct Case {
    const char* name;
    std::function<void(BuiltImage&)> damage;
    std::string summary;
  } cases[] = {
      {"e_lfanew far out", [](BuiltImage& i) { Put32(i.bytes, 0x3C, 0xFFFFFFFF); }, "none"},
      {"e_lfanew at the last bytes",
       [](BuiltImage& i) { Put32(i.bytes, 0x3C, static_cast<uint32_t>(i.bytes.size() - 2)); }, "none"},
      {"e_lfanew at the end", [](BuiltImage& i) { Put32(i.bytes, 0x3C, static_cast<uint32_t>(i.bytes.size())); },
       "none"},
      {"no PE signature", [](BuiltImage& i) { i.bytes[i.peHeader + 1] = 'X'; }, "none"},
      {"unknown optional header", [](BuiltImage& i) { Put16(i.bytes, i.optionalHeader, 0x107); }, "none"},
      {"optional header too small for the resource directory",
       [](BuiltImage& i) { Put16(i.bytes, i.peHeader + 20, 96 + 2 * 8); }, "none"},
      {"only two data directories", [](BuiltImage& i) { Put32(i.bytes, i.dataDirectoryCount, 2); }, "none"},
      {"resource directory RVA wraps", [](BuiltImage& i) { Put32(i.bytes, i.resourceDataDirectory, 0xFFFFFFFF); },
       "none"},
      {"resource directory in no section", [](BuiltImage& i) { Put32(i.bytes, i.resourceDataDirectory, 0x9000); },
       "none"},
      {"section data past the end",
       [](BuiltImage& i) { Put32(i.bytes, i.resourceSectionHeader + 20, 0xFFFFFF00); }, "none"},
      {"section pointer and size overflow",
       [](BuiltImage& i) {
         // Section header fields: +8 virtual size, +12 RVA, +16 raw size, +20 raw pointer. Pointer
         // 0xFFFFFFF0 plus size 0xFFFFFFFF overflows 32 bits.
         Put32(i.bytes, i.resourceSectionHeader + 16, 0xFFFFFFFF);
         Put32(i.bytes, i.resourceSectionHeader + 20, 0xFFFFFFF0);
       },
       "none"},
      {"section address and size overflow",
       [](BuiltImage& i) {
         // An RVA of 0xFFFFF000 plus a virtual size of 0xFFFFFFFF overflows 32 bits.
         Put32(i.bytes, i.resourceSectionHeader + 8, 0xFFFFFFFF);
         Put32(i.bytes, i.resourceSectionHeader + 12, 0xFFFFF000);
       },
       "none"},
      {"section sizes of 4 GiB: the file end bounds the reads",
       [](BuiltImage& i) {
         // Both sizes are huge, but every byte needed is still inside the file, so the full result
         // is expected.
         Put32(i.bytes, i.resourceSectionHeader + 8, 0xFFFFFFFF);
         Put32(i.bytes, i.resourceSectionHeader + 16, 0xFFFFFFFF);
       },
       kStandardSummary},
      {"section raw data ends inside the version data",
       [](BuiltImage& i) {
         // The section starts at resourceRoot, so this raw size ends one byte before the version
         // payload does.
         Put32(i.bytes, i.resourceSectionHeader + 16, static_cast<uint32_t>(i.versionDataEnd - i.resourceRoot - 1));
       },
       "none"},
      {"zero virtual size: the raw size counts",
       [](BuiltImage& i) { Put32(i.bytes, i.resourceSectionHeader + 8, 0); }, kStandardSummary},
      {"section count far beyond the table", [](BuiltImage& i) { Put16(i.bytes, i.peHeader + 6, 0xFFFF); },
       kStandardSummary},
      {"entry count far beyond the section",
       [](BuiltImage& i) {
         // With its id changed to 17, no root entry has type 16, and an id count of 0xFFFF makes
         // the search run far past the section.
         Put32(i.bytes, i.versionTypeEntry, 17);
         Put16(i.bytes, i.resourceRoot + 14, 0xFFFF);
       },
       "none"},
      {"version type points at the root", [](BuiltImage& i) { Put32(i.bytes, i.versionTypeEntry + 4, 0x80000000); },
       "none"},
      {"language points at the root", [](BuiltImage& i) { Put32(i.bytes, i.versionLanguageEntry + 4, 0x80000000); },
       "none"},
      {"version type is a leaf", [](BuiltImage& i) { Put32(i.bytes, i.versionTypeEntry + 4, 0); }, "none"},
      {"directory offset past the section",
       [](BuiltImage& i) { Put32(i.bytes, i.versionTypeEntry + 4, 0xFFFFFFF0); }, "none"},
      {"data entry offset past the section",
       [](BuiltImage& i) { Put32(i.bytes, i.versionLanguageEntry + 4, 0x7FFFFFF8); }, "none"},
      {"data RVA wraps", [](BuiltImage& i) { Put32(i.bytes, i.versionDataEntry, 0xFFFFFFFE); }, "none"},
      {"data RVA in the code", [](BuiltImage& i) { Put32(i.bytes, i.versionDataEntry, 0x1000); }, "none"},
      {"data in the zero-filled tail of the section, with a copy past the raw data",
       [](BuiltImage& i) {
         // Moves the payload's RVA just past the raw data into the virtual-only tail, and appends
         // a copy at the file end where reading past the raw data would find it; the expected
         // result is still "none".
         const uint32_t sectionRva = petest::Get32(i.bytes, i.resourceSectionHeader + 12);
         const uint32_t rawSize = petest::Get32(i.bytes, i.resourceSectionHeader + 16);
         Put32(i.bytes, i.resourceSectionHeader + 8, 0x10000);
         Put32(i.bytes, i.versionDataEntry, sectionRva + rawSize);
         const std::vector<uint8_t> copy(i.bytes.begin() + static_cast<ptrdiff_t>(i.versionData),
                                         i.bytes.begin() + static_cast<ptrdiff_t>(i.versionDataEnd));
         i.bytes.insert(i.bytes.end(), copy.begin(), copy.end());
       },
       "none"},
      {"data size shorter than the version data", [](BuiltImage& i) { Put32(i.bytes, i.versionDataEntry + 4, 10); },
       "none"},
      {"data size of 4 GiB", [](BuiltImage& i) { Put32(i.bytes, i.versionDataEntry + 4, 0xFFFFFFFF); },
       kStandardSummary},
  };
  // Every damage is applied to fresh images of both formats.
  for (bool pe32Plus : {false, true}) {
    for (const auto& c : cases) {
      auto image = StandardImage(pe32Plus);
      c.damage(image);
      EXPECT_EQ(Summary(Read(image.bytes)), c.summary) << c.name << (pe32Plus ? " (PE32+)" : " (PE32)");
    }
  }
}

// ---------------------------------------------------------------------------
// Broken VS_VERSIONINFO inside a sound image.

size_t BlockOf(const std::vector<uint8_t>& blob, std::string_view key) {
  const size_t found = petest::FindUtf16(blob, key);
  EXPECT_NE(found, std::string::npos) << key;
  // The key begins after the three-word header, so the block starts 6 bytes before it.
  return found - 6;
}

// Offsets inside the blob: 0 is the root's wLength, 2 its valueLength, 6 its key, and 40 the fixed
// info's signature (6 + 32 key bytes = 38, padded to 40). A length of 51 is one short of the
// 52-byte fixed info. The cut-value case keeps 6 + 32 + 2 + 6 bytes: the header, a 15-unit key
// with its terminator, padding, and three units of text.
TEST(PeVersionReader, MalformedVersionData) {
  using Blob = std::vector<uint8_t>;
  struct Case {
    const char* name;
    std::function<void(Blob&)> damage;
    std::string summary;
  } cases[] = {
      {"root longer than the data", [](Blob& b) { Put16(b, 0, 0xFFFF); }, "none"},
      {"root of length 0", [](Blob& b) { Put16(b, 0, 0); }, "none"},
      {"root shorter than its header", [](Blob& b) { Put16(b, 0, 5); }, "none"},
      {"root with another key", [](Blob& b) { b[6] = 'W'; }, "none"},
      {"fixed info with a wrong signature", [](Blob& b) { Put32(b, 40, 0xFEEF04BC); },
       " | Datavisor hex editor | © 2024 Orvane"},
      {"fixed info too short", [](Blob& b) { Put16(b, 2, 51); }, " | Datavisor hex editor | © 2024 Orvane"},
      {"value length beyond the root", [](Blob& b) { Put16(b, 2, 0xFFFF); }, "1.2.3 |  | "},
      {"odd string length",
       [](Blob& b) {
         const size_t s = BlockOf(b, "FileDescription");
         // Shortens the FileDescription block by one byte, which the reader must tolerate.
         Put16(b, s, static_cast<uint16_t>((b[s] | b[s + 1] << 8) - 1));
       },
       kStandardSummary},
      {"string longer than its table",
       [](Blob& b) { Put16(b, BlockOf(b, "FileDescription"), 0xFFF0); }, "1.2.3 |  | "},
      // A shortened block sends the walk into its own former bytes, where no
      // sound sibling follows: the strings after it are lost, nothing else.
      {"string cut inside its value",
       [](Blob& b) { Put16(b, BlockOf(b, "FileDescription"), 6 + 32 + 2 + 6); }, "1.2.3 | Dat | "},
      {"key without its terminator",
       [](Blob& b) { Put16(b, BlockOf(b, "FileDescription"), 6 + 16); }, "1.2.3 |  | "},
      {"value length 0", [](Blob& b) { Put16(b, BlockOf(b, "FileDescription") + 2, 0); }, "1.2.3 |  | © 2024 Orvane"},
      {"unpaired surrogates",
       [](Blob& b) {
         // Replaces the first and third units of the description with a lone high and a lone low
         // surrogate; each must turn into U+FFFD.
         const size_t value = petest::FindUtf16(b, "Datavisor");
         Put16(b, value, 0xD800);
         Put16(b, value + 4, 0xDC00);
       },
       "1.2.3 | \uFFFDa\uFFFDavisor hex editor | © 2024 Orvane"},
      {"table shorter than its header", [](Blob& b) { Put16(b, BlockOf(b, "040904B0"), 4); }, "1.2.3 |  | "},
      {"translation too short", [](Blob& b) { Put16(b, BlockOf(b, "Translation") + 2, 2); }, kStandardSummary},
  };
  // Every case damages a fresh blob and wraps it in a PE32 image.
  for (const auto& c : cases) {
    Blob blob = BuildVersionResource(StandardVersion());
    c.damage(blob);
    EXPECT_EQ(Summary(Read(BuildPeImage({false, true, blob}).bytes)), c.summary) << c.name;
  }
}

}  // namespace
