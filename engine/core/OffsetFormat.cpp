/*
 * Parses offset format text of the form [unit%][count! or -!]radix:prefix|suffix into an
 * OffsetFormat, and turns row positions into that text. Parse reads the parts left to right with
 * ReadHexRun, so the unit, the digit count and the radix are all written in hex. UpdateUnit
 * resolves the unit from the layout value it follows. FitDigits recomputes the width for automatic
 * digits from the last row offset. Format divides each position by the unit and pads the result.
 */
#include "engine/core/OffsetFormat.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/core/EngineErrors.h"
#include "engine/core/LayoutRules.h"

namespace engine {

namespace {

// Padding beyond this cannot carry meaning (a 64-bit number in base 2 has 64
// digits) and would only make every row's text huge.
constexpr int kMaxDigits = 64;

// A run of hex digits at some position: how many characters it spans and their value. A length of
// 0 means no digit was there.
struct HexRun {
  size_t length = 0;
  int64_t value = 0;
};

HexRun ReadHexRun(const std::string& text, size_t at) {
  HexRun run;
  while (at + run.length < text.size() && std::isxdigit(static_cast<unsigned char>(text[at + run.length]))) {
    const char ch = static_cast<char>(std::toupper(static_cast<unsigned char>(text[at + run.length])));
    const int digit = ch <= '9' ? ch - '0' : ch - 'A' + 10;
    // Saturates instead of wrapping, so long runs stay out of every valid range.
    run.value = run.value > (INT64_MAX >> 4) ? INT64_MAX : run.value * 16 + digit;
    ++run.length;
  }
  return run;
}

[[noreturn]] void ThrowMissing(const std::string& what) {
  throw EMPDatavisor(FormatMessage("Missing char in offset format: %s", {what}));
}

}  // namespace

std::string ToRadix(uint64_t value, int radix, int minDigits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // 64 digits hold any uint64_t in radix 2, the smallest radix allowed, plus one spare char.
  char buffer[kMaxDigits + 1];
  int n = 0;
  do {
    // The do-while always emits at least one digit, so a value of zero gives "0".
    buffer[n++] = kDigits[value % static_cast<uint64_t>(radix)];
    value /= static_cast<uint64_t>(radix);
  } while (value != 0);
  // Padding is capped at kMaxDigits. For example, 255 in radix 16 with minDigits 4 gives "00FF".
  std::string out(static_cast<size_t>(std::max(0, std::min(minDigits, kMaxDigits) - n)), '0');
  while (n > 0) out += buffer[--n];
  return out;
}

OffsetFormat OffsetFormat::Parse(const std::string& text, int bytesPerRow, int bytesPerColumn, int rulerUnit) {
  OffsetFormat f;
  if (text.empty()) return f;
  f.empty = false;
  size_t at = 0;

  const auto upper = [&](size_t i) {
    return i < text.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(text[i]))) : '\0';
  };
  // R% and C%, in either case, take the unit from the row or column byte count.
  if (upper(0) == 'R' && upper(1) == '%') {
    f.unitSource = OffsetUnitSource::Row;
    at = 2;
  } else if (upper(0) == 'C' && upper(1) == '%') {
    f.unitSource = OffsetUnitSource::Column;
    at = 2;
  } else {
    const HexRun run = ReadHexRun(text, at);
    // A hex run followed by % is an explicit unit. A bare % with no digits is consumed and keeps
    // the default source. Digits without a % are left for the later parts.
    if (at + run.length < text.size() && text[at + run.length] == '%') {
      if (run.length > 0) {
        // For example, "3%" raises the invalid-unit message, while "8%" sets unit 8.
        if (!IsValidUnit(run.value)) ThrowInvalidUnit(run.value);
        f.unitSource = OffsetUnitSource::Explicit;
        f.unit = run.value;
      }
      at += run.length + 1;
    }
  }
  // Resolves the unit now, so Row, Column and Default sources hold a value before the first
  // Format.
  f.UpdateUnit(bytesPerRow, bytesPerColumn, rulerUnit);

  // "-!" selects automatic width. minDigits stays 1 until FitDigits sizes it.
  if (text.compare(at, 2, "-!") == 0) {
    f.autoDigits = true;
    f.minDigits = 1;
    at += 2;
  } else {
    const HexRun run = ReadHexRun(text, at);
    if (at + run.length < text.size() && text[at + run.length] == '!') {
      // A bare "!" means one digit. The count is hex and capped: "10!" gives 16 digits, "FFFF!"
      // gives 64, and "0!" gives 0.
      f.minDigits = run.length == 0 ? 1 : static_cast<int>(std::min<int64_t>(run.value, kMaxDigits));
      at += run.length + 1;
    }
  }

  const HexRun radix = ReadHexRun(text, at);
  if (radix.length == 0) ThrowMissing("number radix");
  // The >= test also catches text that ends right after the radix digits.
  if (at + radix.length >= text.size() || text[at + radix.length] != ':') ThrowMissing(":");
  // The radix is hex as well: "10" is 16. "11:" is 17 and is reported as (11h).
  if (radix.value < 2 || radix.value > 16) {
    char value[32];
    std::snprintf(value, sizeof value, "%llx", static_cast<unsigned long long>(radix.value));
    throw EMPDatavisor(FormatMessage("Invalid radix in offset format (%sh), allowed: 02h..10h", {value}));
  }
  f.radix = static_cast<int>(radix.value);
  at += radix.length + 1;

  const size_t bar = text.find('|', at);
  if (bar == std::string::npos) ThrowMissing("|");
  // Everything between the colon and the first bar is the prefix. The rest, which may contain
  // further bars, is the suffix.
  f.prefix = text.substr(at, bar - at);
  f.suffix = text.substr(bar + 1);
  return f;
}

void OffsetFormat::UpdateUnit(int bytesPerRow, int bytesPerColumn, int rulerUnit) {
  switch (unitSource) {
    case OffsetUnitSource::Row: unit = bytesPerRow; break;
    case OffsetUnitSource::Column: unit = bytesPerColumn; break;
    case OffsetUnitSource::Default: unit = rulerUnit; break;
    case OffsetUnitSource::Explicit: break;
  }
  // Clamping to 1 keeps Format and FitDigits from dividing by zero or a negative unit; a ruler
  // unit of -1 gives unit 1.
  if (unit < 1) unit = 1;
}

void OffsetFormat::FitDigits(int64_t lastRowOffset) {
  if (empty || !autoDigits) return;
  // The width is the digit count of the last row's offset in units. For example, offset 0x12345
  // with unit 1 in radix 16 gives 5.
  minDigits = static_cast<int>(ToRadix(static_cast<uint64_t>(std::max<int64_t>(0, lastRowOffset / unit)), radix, 1).size());
}

std::string OffsetFormat::Format(int64_t position, bool lowerCase) const {
  if (empty) return {};
  std::string digits;
  // With a width of 0, position 0 gets no digits, only prefix and suffix. So "0!10:|" writes empty
  // text for the first row and unpadded digits after it.
  if (!(minDigits == 0 && position == 0)) {
    // Negative positions count as 0, and the position is divided by the unit first: position 32
    // with unit 4 prints 8.
    digits = ToRadix(static_cast<uint64_t>(std::max<int64_t>(0, position) / unit), radix, minDigits);
    if (lowerCase) {
      for (char& ch : digits) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
  }
  return prefix + digits + suffix;
}

}  // namespace engine
