/*
 * Turns the bytes at the caret, the start offset and the timestamps those bytes hold into the
 * inspector's row texts. FillCaretValues assembles the 2-, 4- and 8-byte words once, in the chosen
 * byte order, and hands each word to a formatter. Decimal and hex go through the standard library,
 * binary through the calculator's converter and floats through to_chars. Dates go through the
 * three timestamp decoders, whose fields the locale's callback writes. Texts that can grow are cut
 * to kMaxValueText characters.
 */
#include "editor/core/InspectorValues.h"

#include <bit>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "calc/core/NumberConverter.h"

namespace editor {

namespace {

// Keeps at most the first 255 characters; shorter text is returned unchanged.
std::string Cut(std::string text) {
  if (text.size() > kMaxValueText) text.resize(kMaxValueText);
  return text;
}

std::string Dec(int64_t value) { return std::to_string(value); }
std::string UDec(uint64_t value) { return std::to_string(value); }

// Upper-case hex without padding, so 255 gives "FF"; 24 bytes hold the 16 digits of any 64-bit
// value.
std::string Hex(uint64_t value) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%" PRIX64, value);
  return buffer;
}

// Pads to exactly eight digits, so 10 gives "0000000A".
std::string Hex8(uint32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%8.8" PRIX32, value);
  return buffer;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// month must be 1 to 12; February gets 29 in a leap year such as 2000, but not in 1900.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilFromDays(int64_t days, int& year, int& month, int& day) {
  // Counts from 0000-03-01 instead, so each computed year runs from March to February and the leap
  // day is its last day; 146097 is the day count of a 400-year cycle (400 × 365 + 97).
  days += 719468;
  // Floors the division for negative days, so days before an era's start fall into the era before
  // it instead of rounding toward zero.
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t mp = (5 * dayOfYear + 2) / 153;
  // For days 0 the steps give era 4, dayOfEra 135080, yearOfEra 369, dayOfYear 306 and mp 10,
  // which make day 1, month 1 and year 369 + 1600 + 1 = 1970.
  day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  // mp counts months from March, so 10 and 11 are January and February; those belong to the next
  // calendar year, hence the +1 below.
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

std::string DateTimeText(const std::optional<DateTimeFields>& fields, const InspectorLocale& locale) {
  // A rejected timestamp and a locale without a formatter both give "ERROR".
  if (!fields || !locale.formatDateTime) return kErrorText;
  // Midnight includes the milliseconds, so 00:00:00.001 is still written with its time.
  const bool midnight = fields->hour == 0 && fields->minute == 0 && fields->second == 0 && fields->millisecond == 0;
  return Cut(locale.formatDateTime(*fields, !midnight));
}

}  // namespace

ValueTexts InitialValueTexts() {
  ValueTexts texts;
  texts.fill("0");
  return texts;
}

std::string FormatBinary(int bits, int64_t value) {
  calc::NumberConverter converter;
  converter.SetConvertFrom(10);
  converter.SetConvertTo(2);
  converter.SetValue(std::to_string(value));
  // A failed conversion leaves no digits, which the padding then turns into bits zeros.
  std::string digits = converter.Convert() ? converter.Result() : std::string();
  // Only shorter results are padded: 5 with 8 bits gives "00000101".
  if (std::ssize(digits) < bits) digits.insert(0, static_cast<size_t>(bits) - digits.size(), '0');
  return Cut(digits);
}

std::string FormatFloat(double value, bool signallingNan, const std::string& decimalSeparator) {
  // The flag comes from the caller because std::isnan cannot tell a signalling NaN from a quiet
  // one.
  if (std::isnan(value)) return signallingNan ? kErrorText : "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  // to_chars ignores the C locale, so the point is always '.' before it is replaced.
  char buffer[400];
  // 400 characters hold the widest fixed text: -1.8e308 with its 309 integer digits, a point and
  // two decimals.
  auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  // 1e308 has 309 digits before the point; past the row's width the value is
  // written in scientific notation instead, to 17 significant digits, which
  // tell every double apart.
  if (written.ptr - buffer > static_cast<std::ptrdiff_t>(kFloatFixedWidth)) {
    // The width counts the sign, the point and the decimals too. A positive value switches at 30
    // integer digits and a negative one at 29, so 1e30 becomes "1.0000000000000000e+30".
    written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 16);
  }
  std::string text(buffer, written.ptr);
  // Only the first '.' is replaced; the scientific form has just one.
  if (const size_t point = text.find('.'); point != std::string::npos) text.replace(point, 1, decimalSeparator);
  return text;
}

std::string FormatFloat32(uint32_t bits, const std::string& decimalSeparator) {
  // An all-ones exponent with a non-zero fraction is a NaN, and a clear top fraction bit
  // (0x00400000) makes it signalling; the test uses the raw bits, before any conversion.
  const bool nan = (bits & 0x7F800000u) == 0x7F800000u && (bits & 0x007FFFFFu) != 0;
  return FormatFloat(std::bit_cast<float>(bits), nan && (bits & 0x00400000u) == 0, decimalSeparator);
}

std::string FormatFloat64(uint64_t bits, const std::string& decimalSeparator) {
  // The same test in the double layout: 11 exponent bits, with the quiet bit at
  // 0x0008000000000000.
  const bool nan = (bits & 0x7FF0000000000000u) == 0x7FF0000000000000u && (bits & 0x000FFFFFFFFFFFFFu) != 0;
  return FormatFloat(std::bit_cast<double>(bits), nan && (bits & 0x0008000000000000u) == 0, decimalSeparator);
}

std::optional<DateTimeFields> FileTimeFields(uint64_t fileTime) {
  // The system's calendar conversion takes no value with the top bit set.
  if (fileTime >> 63) return std::nullopt;
  // A FILETIME counts 100-nanosecond ticks from 1601-01-01. 864000000000 ticks make one day, and
  // 134774 days lie between 1601-01-01 and 1970-01-01, so ticks 0 give 1601-01-01 00:00:00.000.
  constexpr int64_t kTicksPerDay = int64_t{864000000000};
  constexpr int64_t kDays1601To1970 = 134774;
  const auto ticks = static_cast<int64_t>(fileTime);
  // After the top-bit check ticks is non-negative, so these divisions and remainders never go
  // negative.
  const int64_t timeOfDay = ticks % kTicksPerDay;
  DateTimeFields fields;
  fields.hour = static_cast<int>(timeOfDay / 36000000000);
  fields.minute = static_cast<int>(timeOfDay / 600000000 % 60);
  fields.second = static_cast<int>(timeOfDay / 10000000 % 60);
  fields.millisecond = static_cast<int>(timeOfDay / 10000 % 1000);
  int year = 0, month = 0, day = 0;
  CivilFromDays(ticks / kTicksPerDay - kDays1601To1970, year, month, day);
  // A date the calendar type cannot hold contributes day 0, 1899-12-30.
  if (year <= 9999) {
    // Above year 9999 the date fields keep their defaults, 1899-12-30, while the time of day is
    // kept.
    fields.year = year;
    fields.month = month;
    fields.day = day;
  }
  return fields;
}

DateTimeFields UnixTimeFields(uint32_t seconds) {
  DateTimeFields fields;
  // seconds is unsigned, so every date falls between 1970-01-01 and 2106; the milliseconds stay 0.
  CivilFromDays(seconds / 86400, fields.year, fields.month, fields.day);
  const uint32_t timeOfDay = seconds % 86400;
  fields.hour = static_cast<int>(timeOfDay / 3600);
  fields.minute = static_cast<int>(timeOfDay / 60 % 60);
  fields.second = static_cast<int>(timeOfDay % 60);
  return fields;
}

std::optional<DateTimeFields> DosTimeFields(uint32_t dosDateTime) {
  const uint32_t date = dosDateTime >> 16;
  const uint32_t time = dosDateTime & 0xFFFF;
  DateTimeFields fields;
  fields.day = static_cast<int>(date & 0x1F);
  fields.month = static_cast<int>(date >> 5 & 0x0F);
  // Seven year bits reach at most 1980 + 127 = 2107.
  fields.year = static_cast<int>(1980 + (date >> 9));
  fields.second = static_cast<int>((time & 0x1F) * 2);
  fields.minute = static_cast<int>(time >> 5 & 0x3F);
  fields.hour = static_cast<int>(time >> 11);
  // A zero word has month 0 and is rejected. A seconds field of 30 or 31 (60 or 62 seconds) is
  // rejected too, as is day 31 in a 30-day month.
  if (fields.month < 1 || fields.month > 12 || fields.day < 1 || fields.day > DaysInMonth(fields.year, fields.month) ||
      fields.hour > 23 || fields.minute > 59 || fields.second > 59) {
    return std::nullopt;
  }
  return fields;
}

std::vector<std::string> WidestValueSamples(const InspectorLocale& locale) {
  // The float sample is kFloatFixedWidth characters wide with a one-character separator: a sign,
  // 28 digits, the separator and two decimals.
  std::vector<std::string> samples = {
      std::string(32, 'D'),  // the widest hex letter in most fonts, for the MD5 rows
      "-" + std::string(kFloatFixedWidth - 4, '8') + locale.decimalSeparator + "88",
      std::string(32, '0'),
      Dec(INT64_MIN),
  };
  // Without a formatter there is no date sample, since the date rows then show "ERROR".
  if (locale.formatDateTime) samples.push_back(locale.formatDateTime({2088, 12, 28, 23, 58, 58, 888}, true));
  return samples;
}

void FillStartOffset(ValueTexts& texts, int64_t startOffset) {
  texts[kStartOffsetDec] = Dec(startOffset);
  // A negative offset shows as its 64-bit two's complement, so -1 shows as sixteen F digits.
  texts[kStartOffsetHex] = Hex(static_cast<uint64_t>(startOffset));
  texts[kStartOffsetBin] = FormatBinary(32, startOffset);
}

void FillCaretValues(ValueTexts& texts, const CaretFacts& facts, const InspectorLocale& locale) {
  const auto& b = facts.bytes;
  FillStartOffset(texts, facts.startOffset);
  // Positions are relative to the start offset: caret 0x100 with start offset 0x40 shows C0.
  const int64_t position = facts.caretPosition - facts.startOffset;
  texts[kPositionDec] = Dec(position);
  texts[kPositionHex] = Hex(static_cast<uint64_t>(position));
  texts[kPositionBin] = FormatBinary(32, position);

  uint16_t w16 = 0;
  uint32_t w32 = 0;
  uint64_t w64 = 0;
  // For bytes 01 02 … 08 the little-endian word is 0x0807060504030201 and the swapped word is
  // 0x0102030405060708.
  for (int i = 0; i < 8; ++i) {
    // Swap Endian reads the 2-, 4- and 8-byte values big-endian.
    const int index = facts.swapEndian ? 7 - i : i;
    w64 |= uint64_t{b[static_cast<size_t>(index)]} << (8 * i);
  }
  if (facts.swapEndian) {
    // The big-endian 2- and 4-byte values are built from the first bytes. The low bits of the
    // swapped w64 would hold bytes 4 to 7 instead.
    w16 = static_cast<uint16_t>(b[0] << 8 | b[1]);
    w32 = uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3];
  } else {
    w16 = static_cast<uint16_t>(b[1] << 8 | b[0]);
    // In little-endian order the low 32 bits of w64 are bytes 0 to 3.
    w32 = static_cast<uint32_t>(w64);
  }
  const auto s8 = static_cast<int8_t>(b[0]);
  const auto s16 = static_cast<int16_t>(w16);
  const auto s32 = static_cast<int32_t>(w32);
  const auto s64 = static_cast<int64_t>(w64);
  texts[kSigned8] = Dec(s8);
  // Signed hex is sign-extended to 32 bits first, so an 8-bit -1 shows as FFFFFFFF rather than FF.
  texts[kSigned8Hex] = Hex(static_cast<uint32_t>(int32_t{s8}));
  texts[kSigned8Bin] = FormatBinary(8, s8);
  texts[kUnsigned8] = Dec(b[0]);
  texts[kUnsigned8Hex] = Hex(b[0]);
  texts[kUnsigned8Bin] = FormatBinary(8, b[0]);
  texts[kSigned16] = Dec(s16);
  texts[kSigned16Hex] = Hex(static_cast<uint32_t>(int32_t{s16}));
  texts[kSigned16Bin] = FormatBinary(16, s16);
  texts[kUnsigned16] = Dec(w16);
  texts[kUnsigned16Hex] = Hex(w16);
  texts[kUnsigned16Bin] = FormatBinary(16, w16);
  texts[kSigned32] = Dec(s32);
  // Both 32-bit hex rows are padded to eight digits; the 64-bit row below is not padded.
  texts[kSigned32Hex] = Hex8(w32);
  texts[kSigned32Bin] = FormatBinary(32, s32);
  texts[kUnsigned32] = UDec(w32);
  texts[kUnsigned32Hex] = Hex8(w32);
  texts[kUnsigned32Bin] = FormatBinary(32, w32);
  texts[kSigned64] = Dec(s64);
  texts[kSigned64Hex] = Hex(w64);
  texts[kFloat32] = FormatFloat32(w32, locale.decimalSeparator);
  texts[kFloat64] = FormatFloat64(w64, locale.decimalSeparator);
  // All three dates pass through DateTimeText, so an invalid FILETIME or DOS value shows "ERROR".
  texts[kWin64] = DateTimeText(FileTimeFields(w64), locale);
  texts[kUnix32] = DateTimeText(UnixTimeFields(w32), locale);
  texts[kDos32] = DateTimeText(DosTimeFields(w32), locale);
  texts[kSelectionCount] = Dec(facts.selectionCount);
}

}  // namespace editor
