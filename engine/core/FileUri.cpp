/*
 * Converts between local file names, handled as raw bytes, and file: URIs. Encoding keeps
 * unreserved characters and slashes and writes every other byte as %XX, and decoding reverses it
 * but refuses a result holding a zero byte. LocalNameOfUri strips the scheme, an empty or
 * localhost authority, the query and the fragment before decoding, and LocalNamesOfUriList applies
 * it to each trimmed, non-comment line of a list.
 */
#include "engine/core/FileUri.h"

#include <cctype>

namespace engine {

namespace {

bool KeptAsIs(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Only text is folded to lower case, so prefix must be written in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; }

}  // namespace

std::string PercentEncoded(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (KeptAsIs(byte)) {
      text += c;
    } else {
      text += '%';
      // High nibble first: byte 0x20 becomes "%20".
      text += kDigits[byte >> 4];
      text += kDigits[byte & 0x0F];
    }
  }
  return text;
}

std::optional<std::string> PercentDecoded(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside text: a trailing "%4" is copied as it is, while "%41" becomes
    // 'A'.
    const int high = text[i] == '%' && i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
    if (low >= 0) {
      bytes += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      bytes += text[i];
    }
  }
  // For example "%00" decodes to a zero byte, so the whole result is refused.
  if (bytes.find('\0') != std::string::npos) return std::nullopt;
  return bytes;
}

std::string FileUriOf(std::string_view name) { return "file://" + PercentEncoded(name); }

std::optional<std::string> LocalNameOfUri(std::string_view uri) {
  if (!StartsWithNoCase(uri, "file:")) return std::nullopt;
  std::string_view rest = uri.substr(5);
  rest = rest.substr(0, rest.find_first_of("?#"));
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view host = rest.substr(0, slash);
    // The size test makes the match exact, since StartsWithNoCase alone would accept "localhostx".
    if (!host.empty() && !(host.size() == 9 && StartsWithNoCase(host, "localhost"))) return std::nullopt;
    rest.remove_prefix(slash);
  }
  if (!rest.starts_with('/')) return std::nullopt;
  return PercentDecoded(rest);
}

std::vector<std::string> LocalNamesOfUriList(std::string_view list) {
  std::vector<std::string> names;
  while (!list.empty()) {
    const size_t end = list.find('\n');
    std::string_view line = list.substr(0, end);
    // Consumes the line and its LF; a CR before the LF goes with the blank trimming below.
    list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    if (std::optional<std::string> name = LocalNameOfUri(line)) names.push_back(std::move(*name));
  }
  return names;
}

}  // namespace engine
