#pragma once

#include <cstdlib>
#include <string>

#include "txdview/core/Utf8Text.h"

// What the Texpeek fuzz targets check: a broken rule aborts, which the
// fuzzer reports and the replay in the suite fails on.
namespace txdtest {

inline void Require(bool rule) {
  if (!rule) std::abort();
}

inline bool IsValidUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const size_t length = txdview::Utf8SequenceLength(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

}  // namespace txdtest
