#include "SafeFileName.h"

namespace txd {

namespace {
constexpr size_t kMaxComponent = 255;
}

std::string SanitizeFileName(const std::string& name, size_t extensionLength) {
  std::string safe;
  safe.reserve(name.size());
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    const bool unsafe = c < 32 || c == 127 || ch == '/' || ch == '\\';
    safe.push_back(unsafe ? '_' : ch);
  }
  // A leading "-" would read as an option to any tool run on the file.
  for (char& ch : safe) {
    if (ch != '-') break;
    ch = '_';
  }
  if (safe.find_first_not_of('.') == std::string::npos) return {};  // "", ".", "..", "..."
  const size_t room = extensionLength < kMaxComponent ? kMaxComponent - extensionLength : 0;
  if (safe.size() > room) {
    safe.resize(room);
    // do not leave half of a UTF-8 sequence at the cut
    while (!safe.empty() && (static_cast<unsigned char>(safe.back()) & 0xC0) == 0x80) safe.pop_back();
    if (!safe.empty() && (static_cast<unsigned char>(safe.back()) & 0xC0) == 0xC0) safe.pop_back();
  }
  return safe;
}

std::string ExportFileName(const std::string& name, size_t entryIndex, const std::string& fallbackSuffix,
                           const std::string& extension) {
  std::string safe = SanitizeFileName(name, extension.size());
  if (safe.empty()) safe = "texture_" + std::to_string(entryIndex + 1) + fallbackSuffix;
  return safe + extension;
}

}  // namespace txd
