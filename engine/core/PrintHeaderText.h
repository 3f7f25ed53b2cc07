#pragma once

#include <string>

#include "engine/core/Translation.h"

namespace engine {

// What the header and footer macros stand for on one page.
struct HeaderFacts {
  std::string translationShortName;  // %<
  std::string translationLongName;   // %>
  std::string fullFileName;          // %F
  std::string fileName;              // %f
  long long pageCount = 0;           // %P
  long long page = 0;                // %p
  std::string date;                  // %d, the user's short date
  std::string time;                  // %t, the user's long time
};

// The template with its macros replaced. Any other character after '%' is
// kept with the '%', and a '%' at the end stays.
std::string ExpandHeaderText(const std::string& text, const HeaderFacts& facts);

// An expanded header split at '|': left, centred, right.
struct HeaderParts {
  std::string left;
  std::string center;
  std::string right;
};
HeaderParts SplitHeaderText(const std::string& text);

// The names %< and %> print for the character field's set.
std::string TranslationShortName(TranslationKind kind, bool unicode, bool bigEndian);
std::string TranslationLongName(TranslationKind kind, bool unicode, bool bigEndian);

// The part of a path after its last '/' (or '\', for names from elsewhere).
std::string BaseFileName(const std::string& path);

}  // namespace engine
