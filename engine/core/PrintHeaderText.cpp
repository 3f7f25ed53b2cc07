/*
 * Expands page header and footer templates and supplies the file and character-set names they
 * print. ExpandHeaderText replaces each %-macro with a value from HeaderFacts in one left-to-right
 * pass, and SplitHeaderText then cuts the expanded text at '|' into left, centre and right parts.
 */
#include "engine/core/PrintHeaderText.h"

namespace engine {

std::string ExpandHeaderText(const std::string& text, const HeaderFacts& f) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A '%' as the last character has no macro after it, so it is copied as is.
    if (c != '%' || i + 1 == text.size()) {
      out += c;
      continue;
    }
    // The macro character is consumed here, so "%%" falls to the default and stays "%%".
    const char macro = text[++i];
    switch (macro) {
      case '<': out += f.translationShortName; break;
      case '>': out += f.translationLongName; break;
      case 'F': out += f.fullFileName; break;
      case 'f': out += f.fileName; break;
      case 'P': out += std::to_string(f.pageCount); break;
      case 'p': out += std::to_string(f.page); break;
      case 'd': out += f.date; break;
      case 't': out += f.time; break;
      default:
        out += '%';
        out += macro;
    }
  }
  return out;
}

// Only the first two '|' split; for example "a|b|c|d" gives left "a", center "b" and right "c|d".
HeaderParts SplitHeaderText(const std::string& text) {
  HeaderParts parts;
  const size_t first = text.find('|');
  if (first == std::string::npos) {
    parts.left = text;
    return parts;
  }
  parts.left = text.substr(0, first);
  const size_t second = text.find('|', first + 1);
  if (second == std::string::npos) {
    parts.center = text.substr(first + 1);
    return parts;
  }
  parts.center = text.substr(first + 1, second - first - 1);
  parts.right = text.substr(second + 1);
  return parts;
}

std::string TranslationShortName(TranslationKind kind, bool unicode, bool bigEndian) {
  // A Unicode character field takes precedence over kind.
  if (unicode) return bigEndian ? "UCBE" : "UCLE";
  switch (kind) {
    case TranslationKind::AsIs: return "ANSI";
    case TranslationKind::Oem850: return "OEM";
    case TranslationKind::Ascii7: return "ASCII";
    case TranslationKind::Mac: return "MAC";
    case TranslationKind::Ebcdic: return "EBCDIC";
    case TranslationKind::Custom: return "Custom";
  }
  // Reached only for a kind outside the listed values, which gives an empty name.
  return {};
}

std::string TranslationLongName(TranslationKind kind, bool unicode, bool bigEndian) {
  if (unicode) return bigEndian ? "Unicode Big Endian" : "Unicode Little Endian";
  if (kind == TranslationKind::Custom) return "Custom";
  // Every kind but Custom prints its menu text as the long name.
  return TranslationMenuText(kind);
}

std::string BaseFileName(const std::string& path) {
  // With no separator the whole path is returned, and a path ending in a separator gives an empty
  // name.
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace engine
