#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace editor {

// The texts of the data inspector: a fixed table of 39 entries that the
// tree's rows show. Entry 26 is never used; entry 38 (the Timestamps row) is
// shown blank.
inline constexpr int kValueCount = 39;
using ValueTexts = std::array<std::string, kValueCount>;

// The entries, by what they hold.
enum ValueEntry : int {
  kStartOffsetDec = 0, kStartOffsetHex, kStartOffsetBin,
  kPositionDec, kPositionHex, kPositionBin,
  kSigned8, kSigned8Hex, kSigned8Bin, kUnsigned8, kUnsigned8Hex, kUnsigned8Bin,
  kSigned16, kSigned16Hex, kSigned16Bin, kUnsigned16, kUnsigned16Hex, kUnsigned16Bin,
  kSigned32, kSigned32Hex, kSigned32Bin, kUnsigned32, kUnsigned32Hex, kUnsigned32Bin,
  kSigned64, kSigned64Hex, kUnused26,
  kFloat32, kFloat64, kUnix32, kWin64,
  kDocumentCrc, kDocumentMd5, kDocumentSize,
  kSelectionCount, kSelectionCrc, kSelectionMd5,
  kDos32, kTimestamps,
};

inline constexpr size_t kMaxValueText = 255;
// The widest a floating-point value is written in fixed notation: as wide as
// the 32-digit binary rows, so a float never widens the value column.
inline constexpr size_t kFloatFixedWidth = 32;
inline const std::string kErrorText = "ERROR";

// A calendar date and time as a timestamp gives it, before the locale writes it.
struct DateTimeFields {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  bool operator==(const DateTimeFields&) const = default;
};

// How the locale writes numbers and dates; the Qt layer passes the system's.
struct InspectorLocale {
  std::string decimalSeparator = ".";
  // Short date, a blank and the long time; withTime is false at exactly midnight.
  std::function<std::string(const DateTimeFields&, bool withTime)> formatDateTime;
};

// What the caret rows are computed from.
struct CaretFacts {
  int64_t caretPosition = 0;
  int64_t startOffset = 0;
  // The eight bytes from the caret on; bytes past the end of the document count as 0.
  std::array<uint8_t, 8> bytes{};
  bool swapEndian = false;
  int64_t selectionCount = 0;
};

ValueTexts InitialValueTexts();

// The value in base 2 through the calculator's number converter, padded with
// "0" on the left to bits digits (a longer result is kept whole).
std::string FormatBinary(int bits, int64_t value);

// "%f": two decimals with the locale's separator; infinities "INF"/"-INF",
// a quiet NaN "NAN", a signalling one "ERROR"; a value whose fixed text would
// pass kFloatFixedWidth as "d.ddddddddddddddde+NN" (17 significant digits).
std::string FormatFloat(double value, bool signallingNan, const std::string& decimalSeparator);
std::string FormatFloat32(uint32_t bits, const std::string& decimalSeparator);
std::string FormatFloat64(uint64_t bits, const std::string& decimalSeparator);

// Texts at least as wide as any value the inspector shows in the rows it
// starts with open: MD5, floats in fixed notation, the 32-digit binary rows,
// Signed 64 and a date and time as the locale writes it. The panel is sized
// so that none of them is cut.
std::vector<std::string> WidestValueSamples(const InspectorLocale& locale);

// The timestamps; nothing when the value is not a valid date and time.
// A FILETIME beyond the year 9999 keeps its time on the date 1899-12-30.
std::optional<DateTimeFields> FileTimeFields(uint64_t fileTime);
DateTimeFields UnixTimeFields(uint32_t seconds);
// Date in the high half (day 0-4, month 5-8, years since 1980 9-15), time in
// the low half (seconds / 2 0-4, minutes 5-10, hours 11-15).
std::optional<DateTimeFields> DosTimeFields(uint32_t dosDateTime);

// Entries 0-2 from the start offset.
void FillStartOffset(ValueTexts& texts, int64_t startOffset);
// Entries 3-25, 27-30, 34 and 37: the caret refresh.
void FillCaretValues(ValueTexts& texts, const CaretFacts& facts, const InspectorLocale& locale);

}  // namespace editor
