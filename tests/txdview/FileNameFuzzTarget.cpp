// Any texture name and mask: every export file name must be a single safe
// component of at most 255 bytes, and the colour and alpha files must differ.
#include <cstdlib>
#include <string>

#include "tests/txdview/FuzzChecks.h"
#include "tests/txdview/FuzzTarget.h"
#include "txdview/core/ExportFormat.h"
#include "txdview/core/ExportRun.h"
#include "txdview/core/SafeFileName.h"
#include "txdview/core/Utf8Text.h"

namespace txdtest {

namespace {

void RequireSafeComponent(const std::string& name) {
  Require(!name.empty() && name.size() <= txdview::kMaxFileNameBytes);
  Require(name.front() != '-' && name.find_first_not_of('.') != std::string::npos);
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    Require(c >= 32 && c != 127 && ch != '/' && ch != '\\');
  }
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string Cut255(std::string text) {
  if (text.size() > 255) text.resize(255);
  return text;
}

}  // namespace

void ExerciseFileNames(const uint8_t* data, size_t size) {
  if (size < 2) return;
  const auto format = static_cast<txdview::ExportFormat>(data[0] % txdview::kExportFormatCount);
  const size_t index = data[1];
  const std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);
  const size_t split = rest.find('\0');

  // Fields as the listing fills them: texts of at most 255 bytes, the alpha
  // name derived from the name when there is no mask.
  txdview::TextureEntry entry;
  entry.name = Cut255(rest.substr(0, split));
  entry.mask = split == std::string::npos ? std::string() : Cut255(rest.substr(split + 1));
  entry.alphaName = entry.mask.empty() ? Cut255(entry.name + "_alpha") : entry.mask;

  for (const size_t reserved : {size_t{0}, size_t{4}, size_t{10}}) {
    const std::string safe = txdview::SanitizeFileName(entry.name, reserved);
    Require(safe.size() <= txdview::kMaxFileNameBytes - reserved);
    if (!safe.empty()) RequireSafeComponent(safe);
    Require(!IsValidUtf8(entry.name) || IsValidUtf8(safe));
  }

  const std::string extension = txdview::FormatExtension(format);
  const std::string colour = txdview::ColourFileName(entry, index, format);
  const std::string alpha = txdview::AlphaFileName(entry, index, format);
  RequireSafeComponent(colour);
  RequireSafeComponent(alpha);
  Require(EndsWith(colour, extension) && EndsWith(alpha, extension));
  Require(colour != alpha);
  if (entry.mask.empty()) Require(EndsWith(alpha, "_alpha" + extension));
  if (IsValidUtf8(entry.name)) Require(IsValidUtf8(colour));
  if (IsValidUtf8(entry.alphaName) && IsValidUtf8(entry.name)) Require(IsValidUtf8(alpha));
}

}  // namespace txdtest
