/*
 * Turns texture and mask names from the file into export file-name components. SanitizeFileName
 * replaces unsafe bytes, renames leading dashes and trims the name to the room left.
 * ExportFileName then appends the mark and extension, and falls back to a numbered name when
 * nothing usable is left.
 */
#include "txdview/core/SafeFileName.h"

#include "txdview/core/Utf8Text.h"

namespace txdview {

std::string SanitizeFileName(const std::string& name, size_t reservedBytes) {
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
  // A reservedBytes of 9 leaves 246 bytes for the name; a reserve of 255 or more leaves 0, which
  // cuts the name to nothing.
  const size_t room = reservedBytes < kMaxFileNameBytes ? kMaxFileNameBytes - reservedBytes : 0;
  safe.resize(Utf8CutPoint(safe, room));
  if (safe.find_first_not_of('.') == std::string::npos) return {};  // "", ".", "..", "..."
  return safe;
}

std::string ExportFileName(const std::string& name, size_t entryIndex, const std::string& mark,
                           const std::string& extension) {
  std::string safe = SanitizeFileName(name, mark.size() + extension.size());
  if (safe.empty()) safe = "texture_" + std::to_string(entryIndex + 1);
  return safe + mark + extension;
}

}  // namespace txdview
