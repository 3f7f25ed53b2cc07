/*
 * Checks how typed dump ranges become requests. MakeMemoryDumpRequest reads a hexadecimal start
 * and size, and MakeDiskDumpRequest reads a decimal start sector and count. Both build the dump
 * file name from the range. Bad input is expected to throw EConvertError, and ErrorOf returns its
 * message so it can be compared with the exact text.
 */
#include <gtest/gtest.h>

#include "sysdata/core/ConvertError.h"
#include "sysdata/core/DiskDumpRequest.h"
#include "sysdata/core/MemoryDumpRequest.h"
#include "tests/common/ErrorText.h"

namespace {

using sysdata::EConvertError;
using sysdata::MemoryRegion;
using testutil::ErrorOf;

// Fixed regions ignore the typed start and size, even "junk". SMBIOS takes the address and size
// passed as the last two arguments.
TEST(MemoryDumpRequest, RangesAndFileNames) {
  struct Case {
    MemoryRegion region;
    const char* start;
    const char* size;
    uint64_t wantStart, wantSize;
    const char* fileName;
  } cases[] = {
      {.region = MemoryRegion::Bios, .start = "junk", .size = "", .wantStart = 0xF0000, .wantSize = 0xFFFF, .fileName = "BIOS.dump"},
      {.region = MemoryRegion::VideoBios, .start = "", .size = "", .wantStart = 0xC0000, .wantSize = 0x7FFF, .fileName = "VIDEOBIOS.dump"},
      {.region = MemoryRegion::SystemManagementBios, .start = "", .size = "", .wantStart = 0x7AE5F000, .wantSize = 0x1234, .fileName = "SMBIOS.dump"},
      {.region = MemoryRegion::Custom, .start = "C0000", .size = "1000", .wantStart = 0xC0000, .wantSize = 0x1000, .fileName = "000C0000-000C1000.dump"},
      {.region = MemoryRegion::Custom, .start = " fedc0 ", .size = "ab", .wantStart = 0xFEDC0, .wantSize = 0xAB, .fileName = "000FEDC0-000FEE6B.dump"},
      {.region = MemoryRegion::Custom, .start = "C0000", .size = "0", .wantStart = 0xC0000, .wantSize = 0, .fileName = "000C0000-000C0000.dump"},
      // The end is not cut to 32 bits, so the name never wraps round to a lower address.
      {.region = MemoryRegion::Custom, .start = "FFFFF000", .size = "2000", .wantStart = 0xFFFFF000, .wantSize = 0x2000, .fileName = "FFFFF000-100001000.dump"},
  };
  // Custom names are start-end in 8 hex digits, where end = start + size. C0000+1000 gives
  // 000C1000, FEDC0+AB gives 000FEE6B, and a zero size makes both ends equal. Spaces around the
  // number and lower-case digits are accepted.
  for (const auto& c : cases) {
    // The 0x7AE5F000 and 0x1234 passed here are what the SMBIOS case expects back.
    const auto r = sysdata::MakeMemoryDumpRequest(c.region, c.start, c.size, 0x7AE5F000, 0x1234);
    EXPECT_EQ(r.start, c.wantStart) << c.fileName;
    EXPECT_EQ(r.size, c.wantSize) << c.fileName;
    EXPECT_EQ(r.fileName, c.fileName);
  }
}

// Nine hex digits and a minus sign are refused as not hexadecimal. 80000000 is one past the
// 7FFFFFFF limit.
TEST(MemoryDumpRequest, RefusesWhatIsNoHexNumberOrTooLarge) {
  struct Case {
    const char* start;
    const char* size;
    const char* error;
  } cases[] = {
      {.start = "C0000x", .size = "1000", .error = "Start: 'C0000x' is not a valid hexadecimal number."},
      {.start = "", .size = "1000", .error = "Start: '' is not a valid hexadecimal number."},
      {.start = "0", .size = "123456789", .error = "Size: '123456789' is not a valid hexadecimal number."},
      {.start = "0", .size = "-1", .error = "Size: '-1' is not a valid hexadecimal number."},
      {.start = "0", .size = "80000000", .error = "Size: at most 7FFFFFFF bytes can be dumped, as much as a document holds."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorOf<EConvertError>([&] { sysdata::MakeMemoryDumpRequest(MemoryRegion::Custom, c.start, c.size, 0, 0); }),
              c.error);
  }
}

// File names show start-(start+count), so 10+256 gives 266. A "/" in the display name becomes "_",
// and spaces around the numbers are ignored.
TEST(DiskDumpRequest, SectorCountsAndFileNames) {
  struct Case {
    const char* display;
    const char* start;
    const char* count;
    uint64_t wantCount;
    const char* fileName;
  } cases[] = {
      {.display = "ST1", .start = "10", .count = "2", .wantCount = 2, .fileName = "ST1 (Sector 10-12).dump"},
      // Counts are not cut to 8 bits: 256 reads 256 sectors.
      {.display = "ST1", .start = "10", .count = "256", .wantCount = 256, .fileName = "ST1 (Sector 10-266).dump"},
      {.display = "sda1",
       .start = "0",
       .count = "4194304",
       .wantCount = 4194304,
       .fileName = "sda1 (Sector 0-4194304).dump"},
      {.display = "WDC WD40/EFRX",
       .start = " 7 ",
       .count = "1",
       .wantCount = 1,
       .fileName = "WDC WD40_EFRX (Sector 7-8).dump"},
      {.display = "sda",
       .start = "0",
       .count = "4194305",
       .wantCount = 4194305,
       .fileName = "sda (Sector 0-4194305).dump"},
      {.display = "sda",
       .start = "0",
       .count = "99999999999",
       .wantCount = 99999999999,
       .fileName = "sda (Sector 0-99999999999).dump"},
      {.display = "big",
       .start = "8589934592",
       .count = "1",
       .wantCount = 1,
       .fileName = "big (Sector 8589934592-8589934593).dump"},
  };
  for (const auto& c : cases) {
    // The device name passes through unchanged, and only the file name uses the display text. A
    // start above 32 bits, 8589934592, is accepted.
    const auto r = sysdata::MakeDiskDumpRequest("sda", c.display, c.start, c.count);
    EXPECT_EQ(r.sectorCount, c.wantCount) << c.fileName;
    EXPECT_EQ(r.fileName, c.fileName);
    EXPECT_EQ(r.device, "sda");
  }
}

TEST(DiskDumpRequest, RefusesBadNumbersAndCountsOutOfRange) {
  // 9007199254740992 is 2^53, the largest count accepted.
  const std::string range = " is out of range; between 1 and 9007199254740992 sectors can be read.";
  struct Case {
    const char* start;
    const char* count;
    std::string error;
  } cases[] = {
      {.start = "0", .count = "0", .error = "Sectors to read: 0" + range},
      {.start = "0", .count = "9007199254740993", .error = "Sectors to read: 9007199254740993" + range},
      {.start = "0", .count = "18446744073709551615", .error = "Sectors to read: 18446744073709551615" + range},
      {.start = "0", .count = "abc", .error = "Sectors to read: 'abc' is not a valid number."},
      {.start = "0", .count = "-1", .error = "Sectors to read: '-1' is not a valid number."},
      {.start = "", .count = "1", .error = "Starting sector: '' is not a valid number."},
      {.start = "0x10", .count = "1", .error = "Starting sector: '0x10' is not a valid number."},
      {.start = "18014398509481984",
       .count = "1",
       .error = "Starting sector: '18014398509481984' is not a valid number."},
  };
  // The counts 0, 2^53+1 and 2^64-1 expect the range message. Text, a sign, an empty start and a
  // 0x prefix expect "not a valid number". The start 18014398509481984 is refused, though
  // 8589934592 was accepted above.
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorOf<EConvertError>([&] { sysdata::MakeDiskDumpRequest("sda", "ST1", c.start, c.count); }), c.error);
  }
}

}  // namespace
