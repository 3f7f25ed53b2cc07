#pragma once

#include <string>

namespace calc {

// Rewrites a string of digits from one base (2..36) into another. Never
// throws: faults are collected as pending error codes and rendered by
// ErrorMessage(). Callers set ConvertFrom, ConvertTo and Value, then call
// Convert(): on true read Result(), on false read ErrorMessage().
class NumberConverter {
 public:
  int ConvertFrom() const { return from_; }
  int ConvertTo() const { return to_; }
  const std::string& Value() const { return value_; }
  void SetConvertFrom(int base);
  void SetConvertTo(int base);
  void SetValue(const std::string& text);

  // Converts when an input changed since the last conversion, otherwise
  // returns the previous result. Empty on every failure.
  std::string Result();
  // The pending errors' messages, each followed by a carriage return, or
  // "Sucess!" when none is pending. Reading discards them.
  std::string ErrorMessage();
  // True when the conversion produced a result and no error is pending.
  bool Convert();

  static constexpr size_t kMaxValueLength = 28;

 private:
  void BeginCycleIfIdle();
  void Record(char code) { pending_ += code; }
  bool AnySetFlag() const { return fromSet_ || toSet_ || valueSet_; }
  void EndCycle() { fromSet_ = toSet_ = valueSet_ = false; }
  std::string MessageFor(char code) const;

  int from_ = 0;
  int to_ = 0;
  std::string value_;
  std::string result_;
  std::string pending_;  // one character "1".."8" per recorded error
  std::string overflowDetail_;
  bool changed_ = true;
  bool fromSet_ = false;
  bool toSet_ = false;
  bool valueSet_ = false;
};

}  // namespace calc
