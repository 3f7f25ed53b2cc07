#include "txdview/core/SafeFileName.h"

namespace txdview {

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
    // when the first byte cut off continues a UTF-8 sequence, cut before that sequence
    size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(safe[cut]) & 0xC0) == 0x80) --cut;
    safe.resize(cut);
  }
  return safe;
}

std::string ExportFileName(const std::string& name, size_t entryIndex, const std::string& fallbackSuffix,
                           const std::string& extension) {
  std::string safe = SanitizeFileName(name, extension.size());
  if (safe.empty()) safe = "texture_" + std::to_string(entryIndex + 1) + fallbackSuffix;
  return safe + extension;
}

}  // namespace txdview
