#include "calc/core/NumberConverter.h"

#include <cstdint>
#include <optional>

namespace calc {

namespace {

bool ValidBase(int base) { return base >= 2 && base <= 36; }

// Digit value of an upper-case character, or -1 when it is no digit of `base`.
int DigitOf(char c, int base) {
  int digit = -1;
  if (c >= '0' && c <= '9') digit = c - '0';
  else if (c >= 'A' && c <= 'Z') digit = c - 'A' + 10;
  return digit < base ? digit : -1;
}

// Exact value of the digits; an optional leading minus sign negates it.
// Returns nullopt past the signed 64-bit range.
std::optional<int64_t> ParseSigned(const std::string& digits, int base) {
  const bool negative = digits[0] == '-';
  // Magnitudes up to 2^63 so that the most negative value fits.
  constexpr uint64_t kLimit = uint64_t{1} << 63;
  uint64_t magnitude = 0;
  for (size_t i = negative ? 1 : 0; i < digits.size(); ++i) {
    const auto digit = static_cast<uint64_t>(DigitOf(digits[i], base));
    if (magnitude > (kLimit - digit) / static_cast<uint64_t>(base)) return std::nullopt;
    magnitude = magnitude * static_cast<uint64_t>(base) + digit;
  }
  if (!negative && magnitude == kLimit) return std::nullopt;
  return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

// A leading minus sign followed by digits is the one non-digit accepted:
// both callers pass the decimal text of a signed 64-bit integer.
bool AllDigits(const std::string& text, int base) {
  const size_t first = text[0] == '-' ? 1 : 0;
  if (first == text.size()) return false;
  for (size_t i = first; i < text.size(); ++i)
    if (DigitOf(text[i], base) < 0) return false;
  return true;
}

// A negative value is written as its 64-bit two's complement, as the
// hexadecimal display does; so the text can reach 64 digits in base 2.
std::string Digits(int64_t value, int base) {
  auto bits = static_cast<uint64_t>(value);
  std::string out;
  do {
    const auto digit = static_cast<int>(bits % static_cast<uint64_t>(base));
    out.insert(out.begin(), static_cast<char>(digit < 10 ? '0' + digit : 'A' + digit - 10));
    bits /= static_cast<uint64_t>(base);
  } while (bits);
  return out;
}

}  // namespace

void NumberConverter::BeginCycleIfIdle() {
  if (!AnySetFlag()) pending_.clear();
}

void NumberConverter::SetConvertFrom(int base) {
  BeginCycleIfIdle();
  if (!ValidBase(base)) return Record('1');
  from_ = base;
  fromSet_ = changed_ = true;
}

void NumberConverter::SetConvertTo(int base) {
  BeginCycleIfIdle();
  if (!ValidBase(base)) return Record('2');
  to_ = base;
  toSet_ = changed_ = true;
}

void NumberConverter::SetValue(const std::string& text) {
  BeginCycleIfIdle();
  if (text.empty() || text.size() > kMaxValueLength) return Record('3');
  value_ = text;
  for (char& c : value_)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  valueSet_ = changed_ = true;
}

std::string NumberConverter::Result() {
  if (!changed_) return result_;
  result_.clear();
  changed_ = false;
  if (!valueSet_) Record('6');
  if (!toSet_) Record('5');
  if (!fromSet_) Record('4');
  if (!pending_.empty()) return {};

  if (!AllDigits(value_, from_)) {
    Record('7');
    return {};
  }
  const std::optional<int64_t> value = ParseSigned(value_, from_);
  if (!value) {
    Record('8');
    overflowDetail_ = "Integer Overflow!";
  } else {
    result_ = Digits(*value, to_);
  }
  EndCycle();
  return result_;
}

std::string NumberConverter::MessageFor(char code) const {
  switch (code) {
    case '1': return "Input Numerical System Number Error!";
    case '2': return "Output Numerical System Number Error!";
    case '3': return "Input Value Error!";
    case '4': return "Input Numerical System Not Defined!";
    case '5': return "Output Numerical System Not Defined!!";
    case '6': return "Input Value for Conversion Not Defined!";
    case '7': return value_ + " Not a Real Value of " + std::to_string(from_) + ". Numerical System!";
    default: return overflowDetail_ + " Input Value Too Large!";
  }
}

std::string NumberConverter::ErrorMessage() {
  if (pending_.empty()) return "Sucess!";
  std::string text;
  for (char code : pending_) text += MessageFor(code) + '\r';
  pending_.clear();
  return text;
}

// A successful conversion always has at least one digit. Checking the text
// too keeps a cached empty result (a failure whose messages were already
// read) from being reported as success.
bool NumberConverter::Convert() {
  const std::string result = Result();
  return pending_.empty() && !result.empty();
}

}  // namespace calc

