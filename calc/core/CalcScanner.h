#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace calc {

enum class TokenKind {
  End,
  Number,
  Name,
  Error,  // an unknown character or an invalid literal
  LParen,
  RParen,
  Semicolon,
  Assign,        // =
  Equal,         // ==
  Plus,
  Minus,
  Star,
  Power,         // **
  Slash,
  Percent,       // %
  Percentage,    // %%
  Tilde,
  Bang,
  NotEqual,      // !=
  Less,
  LessEqual,
  LessGreater,   // <>
  ShiftLeft,     // <<
  Greater,
  GreaterEqual,
  ShiftRight,    // >>
  Ampersand,
  Caret,
  Bar,
};

// Splits one line of calculator text into tokens, one per Next() call.
// The text ends at its first NUL character.
class CalcScanner {
 public:
  explicit CalcScanner(std::string_view text);

  // Reads the next token. Throws EOverflow for a literal too large for a
  // double; every other fault becomes an Error token.
  TokenKind Next();

  TokenKind kind() const { return kind_; }
  double number() const { return number_; }
  // The last name, lower case, at most kMaxNameLength characters.
  const std::string& name() const { return name_; }

  static constexpr size_t kMaxNameLength = 32;

 private:
  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek(size_t ahead = 0) const;
  TokenKind ScanNumber();
  TokenKind ScanPrefixedHex();  // after "$" or "0x"
  TokenKind ScanName();
  TokenKind ScanOperator();
  void ScanDegrees(double degrees);
  bool ScanFractionAndExponent(double whole);

  std::string_view text_;
  size_t pos_ = 0;
  TokenKind kind_ = TokenKind::End;
  double number_ = 0;
  std::string name_;
};

}  // namespace calc
