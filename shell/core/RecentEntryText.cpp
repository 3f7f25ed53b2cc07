/*
 * Turns a recent-file entry into one stored text line and back. Encoding writes the name, either
 * plain or as a file: URI, then the separator and the data, plus an optional "|number". Decoding
 * undoes these steps in reverse order and rejects an unusable name. ParseStoredInt is the
 * range-checked decimal reader, also used by the list loader.
 */
#include "shell/core/RecentEntryText.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>

#include "engine/core/FileNameCodec.h"
#include "engine/core/FileUri.h"

namespace shell {

namespace {

constexpr char kSeparator = '\b';
// Longer names are not paths this system can open.
constexpr size_t kMaxNameBytes = 4096;

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

// The program stores absolute names: one that starts with a scheme is one
// it stored as a URI.
bool IsUri(const std::string& name) {
  // Only the stored side is lowered before each comparison with the lowercase literal, so "FILE:"
  // and "File:" also count as URIs.
  return name.size() >= 5 && std::equal(name.begin(), name.begin() + 5, "file:", [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

std::string StoredName(const std::string& name) {
  if (engine::IsValidUtf8(name) && !IsUri(name)) return name;
  return name.starts_with('/') ? engine::FileUriOf(name) : "file:" + engine::PercentEncoded(name);
}

bool AllDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string EncodeRecentEntry(const RecentEntry& entry) {
  std::string text = StoredName(entry.fileName) + kSeparator + entry.data;
  if (entry.number != 0) text += "|" + std::to_string(entry.number);
  return text;
}

bool ParseStoredInt(const std::string& text, long long low, long long high, long long& value) {
  const bool negative = !text.empty() && text[0] == '-';
  const std::string digits = negative ? text.substr(1) : text;
  if (!AllDigits(digits)) return false;
  long long result = 0;
  for (char c : digits) {
    // The check comes before the multiplication, so the value never passes the long long maximum;
    // the minus sign is applied afterwards.
    if (result > (std::numeric_limits<long long>::max() - (c - '0')) / 10) return false;
    result = result * 10 + (c - '0');
  }
  if (negative) result = -result;
  if (result < low || result > high) return false;
  value = result;
  return true;
}

bool DecodeRecentEntry(const std::string& text, RecentEntry& entry) {
  std::string rest = text;
  int32_t number = 0;
  // Example: in "/tmp/a|b\bx" the part after the last "|" is "b\bx", which is not all digits, so
  // the number stays 0 and the name keeps its "|". "/tmp/a|b\bx|3" gives number 3 and leaves
  // "/tmp/a|b\bx".
  const size_t bar = rest.rfind('|');
  long long parsed = 0;
  if (bar != std::string::npos && AllDigits(rest.substr(bar + 1)) &&
      ParseStoredInt(rest.substr(bar + 1), 0, std::numeric_limits<int32_t>::max(), parsed)) {
    number = static_cast<int32_t>(parsed);
    rest.erase(bar);
  }
  const size_t split = rest.find(kSeparator);
  std::string name = rest.substr(0, split);
  std::string data = split == std::string::npos ? std::string() : rest.substr(split + 1);
  if (IsUri(name)) {
    // "file:" and a relative name is a name the program did not make absolute.
    std::optional<std::string> bytes =
        name.compare(5, 2, "//") == 0 ? engine::LocalNameOfUri(name) : engine::PercentDecoded(name.substr(5));
    if (!bytes) return false;
    name = std::move(*bytes);
  }
  if (name.empty() || name.size() > kMaxNameBytes ||
      std::any_of(name.begin(), name.end(), [](unsigned char c) { return IsControl(c); })) {
    return false;
  }
  std::erase_if(data, [](unsigned char c) { return IsControl(c); });
  entry = RecentEntry{std::move(name), std::move(data), number};
  return true;
}

}  // namespace shell
