/*
 * Reads calculator text one token per Next call. Next skips control characters and spaces, then
 * chooses a scanner by the first character. The scanners store a number or a lower-cased name in
 * the object, and Next records the token kind for kind(). Numbers are decimal with optional
 * fraction and exponent, hex after "$" or "0x" or before a trailing "H", binary after "0b", or
 * degree-minute-second angles written with backquotes, which become radians. Digit conversion and
 * exponent steps go through math::Checked, so a literal too large throws rather than becoming
 * infinity. The scanner holds only a view, so its text must outlive it.
 */
#include "calc/core/CalcScanner.h"

#include "calc/core/CalcErrors.h"
#include "calc/core/CheckedMath.h"

#include <algorithm>
#include <cmath>

namespace calc {

namespace {

bool IsDecimal(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsHexDigit(char c) { return IsDecimal(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
// The run of a "$" or "0x" literal also takes G and H, which then make it invalid.
bool IsHexRunChar(char c) { return IsDecimal(c) || (c >= 'A' && c <= 'H') || (c >= 'a' && c <= 'h'); }

// Only meaningful for digits and hex letters; any character from 'a' on is read as a lower-case
// letter.
int DigitValue(char c) {
  if (IsDecimal(c)) return c - '0';
  if (c >= 'a') return c - 'a' + 10;
  return c - 'A' + 10;
}

// value·base + digit, digit by digit, in double precision.
double Convert(std::string_view run, int base) {
  double value = 0;
  // "1F" in base 16 gives 1, then 1·16+15 = 31. An empty run gives 0.
  for (char c : run) value = math::Checked(value * base + DigitValue(c));
  return value;
}

constexpr long double kPi = 3.1415926535897932385L;

}  // namespace

// std::string_view::find returns npos when there is no NUL, and substr then keeps the whole text.
CalcScanner::CalcScanner(std::string_view text) : text_(text.substr(0, text.find('\0'))) {}

char CalcScanner::Peek(size_t ahead) const {
  return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
}

TokenKind CalcScanner::Next() {
  // Bytes 1 to 32 count as white space. Bytes above 127 do not, and become Error tokens in
  // ScanOperator.
  while (!AtEnd() && static_cast<unsigned char>(text_[pos_]) >= 1 && static_cast<unsigned char>(text_[pos_]) <= 32)
    ++pos_;
  if (AtEnd()) return kind_ = TokenKind::End;

  const char c = text_[pos_];
  if (c == '$') {
    ++pos_;
    return kind_ = ScanPrefixedHex();
  }
  if (IsDecimal(c)) return kind_ = ScanNumber();
  if (IsLetter(c) || c == '_') return kind_ = ScanName();
  return kind_ = ScanOperator();
}

TokenKind CalcScanner::ScanPrefixedHex() {
  const size_t start = pos_;
  while (!AtEnd() && IsHexRunChar(text_[pos_])) ++pos_;
  const std::string_view run = text_.substr(start, pos_ - start);
  // "$1G" yields an Error token instead of the number 1 followed by a name. A bare "$" or "0x" has
  // an empty run and reads as 0.
  if (run.find_first_of("GHgh") != std::string_view::npos) return TokenKind::Error;
  number_ = Convert(run, 16);
  return TokenKind::Number;
}

TokenKind CalcScanner::ScanNumber() {
  if (Peek() == '0' && (Peek(1) == 'x' || Peek(1) == 'X')) {
    pos_ += 2;
    return ScanPrefixedHex();
  }
  if (Peek() == '0' && (Peek(1) == 'b' || Peek(1) == 'B')) {
    pos_ += 2;
    const size_t start = pos_;
    while (!AtEnd() && (text_[pos_] == '0' || text_[pos_] == '1')) ++pos_;
    number_ = Convert(text_.substr(start, pos_ - start), 2);
    return TokenKind::Number;
  }

  const size_t start = pos_;
  while (!AtEnd() && IsHexDigit(text_[pos_])) ++pos_;
  const std::string_view run = text_.substr(start, pos_ - start);
  if (Peek() == 'H' || Peek() == 'h') {
    ++pos_;
    number_ = Convert(run, 16);
    return TokenKind::Number;
  }
  for (char d : run)
    if (!IsDecimal(d)) return TokenKind::Error;  // "1e5", "12ab": no exponent without a point
  const double whole = Convert(run, 10);

  // A backquote after the whole degrees starts an angle: "90`30" is 90.5 degrees.
  if (Peek() == '`') {
    ++pos_;
    ScanDegrees(whole);
    return TokenKind::Number;
  }
  return ScanFractionAndExponent(whole) ? TokenKind::Number : TokenKind::Error;
}

void CalcScanner::ScanDegrees(double degrees) {
  auto decimalRun = [this] {
    const size_t start = pos_;
    while (!AtEnd() && IsDecimal(text_[pos_])) ++pos_;
    return Convert(text_.substr(start, pos_ - start), 10);
  };
  // Missing minutes or seconds are empty runs and count as 0.
  const double minutes = decimalRun();
  double seconds = 0;
  if (Peek() == '`') {
    ++pos_;
    seconds = decimalRun();
  }
  long double x = degrees * kPi / 180 + minutes * kPi / 180 / 60 + seconds * kPi / 180 / 60 / 60;
  // Whole turns are removed and the sign is kept: 450 degrees is 5π/2, trunc(1.25) is 1, and the
  // result is π/2.
  x -= 2 * kPi * std::trunc(x / (2 * kPi));
  number_ = static_cast<double>(x);
}

bool CalcScanner::ScanFractionAndExponent(double whole) {
  double value = whole;
  if (Peek() == '.') {
    ++pos_;
    double factor = 1;
    // Each fraction digit is added at a tenth of the previous weight: ".25" adds 0.2, then 0.05.
    while (!AtEnd() && IsDecimal(text_[pos_])) {
      factor /= 10;
      value += (text_[pos_] - '0') * factor;
      ++pos_;
    }
  }
  if (Peek() == 'E' || Peek() == 'e') {
    ++pos_;
    bool negative = false;
    if (Peek() == '+' || Peek() == '-') {
      negative = Peek() == '-';
      ++pos_;
    }
    // An "e" or "e-" with no digit after it makes the whole literal an Error token.
    if (!IsDecimal(Peek())) return false;
    // The count saturates: a few hundred steps already reach 0 or overflow,
    // and the loop below stops there, so long exponents cannot stall it.
    long long count = 0;
    while (!AtEnd() && IsDecimal(text_[pos_])) {
      count = std::min(count * 10 + (text_[pos_] - '0'), 100000LL);
      ++pos_;
    }
    // The exponent is applied one step at a time: "2.5e3" goes 25, 250, 2500. Growing past the
    // double range throws EOverflow, while shrinking stops once the value underflows to 0.
    for (long long i = 0; i < count && value != 0; ++i) value = negative ? value / 10 : math::Checked(value * 10);
  }
  number_ = value;
  return true;
}

TokenKind CalcScanner::ScanName() {
  const size_t start = pos_;
  ++pos_;
  while (!AtEnd() && pos_ - start < kMaxNameLength && (IsLetter(text_[pos_]) || IsDecimal(text_[pos_]))) ++pos_;
  name_.assign(text_.substr(start, pos_ - start));
  // Lower-casing here means every resolver and the variable store see only lower-case names.
  for (char& ch : name_)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return TokenKind::Name;
}

TokenKind CalcScanner::ScanOperator() {
  const char c = text_[pos_];
  const char n = Peek(1);
  // Consumes the operator's characters and returns its kind.
  auto take = [this](size_t length, TokenKind kind) {
    pos_ += length;
    return kind;
  };
  switch (c) {
    case '(': return take(1, TokenKind::LParen);
    case ')': return take(1, TokenKind::RParen);
    case ';': return take(1, TokenKind::Semicolon);
    // "==" is tested before a single "=", and the same two-character check is used for "**", "%%"
    // and "!=".
    case '=': return n == '=' ? take(2, TokenKind::Equal) : take(1, TokenKind::Assign);
    case '+': return take(1, TokenKind::Plus);
    case '-': return take(1, TokenKind::Minus);
    case '*': return n == '*' ? take(2, TokenKind::Power) : take(1, TokenKind::Star);
    case '/': return take(1, TokenKind::Slash);
    case '%': return n == '%' ? take(2, TokenKind::Percentage) : take(1, TokenKind::Percent);
    case '~': return take(1, TokenKind::Tilde);
    case '!': return n == '=' ? take(2, TokenKind::NotEqual) : take(1, TokenKind::Bang);
    case '<':
      if (n == '=') return take(2, TokenKind::LessEqual);
      if (n == '>') return take(2, TokenKind::LessGreater);
      if (n == '<') return take(2, TokenKind::ShiftLeft);
      return take(1, TokenKind::Less);
    case '>':
      if (n == '=') return take(2, TokenKind::GreaterEqual);
      if (n == '>') return take(2, TokenKind::ShiftRight);
      return take(1, TokenKind::Greater);
    case '&': return take(1, TokenKind::Ampersand);
    case '^': return take(1, TokenKind::Caret);
    case '|': return take(1, TokenKind::Bar);
    // An unknown character is consumed alone, so scanning continues after it.
    default: return take(1, TokenKind::Error);
  }
}

}  // namespace calc
