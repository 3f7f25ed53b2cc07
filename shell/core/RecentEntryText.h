#pragma once

#include <cstdint>
#include <string>

namespace shell {

// One recent-file entry as it is stored: the file name, character 8, the data
// text, then "|" and the number only when the number is not 0. The settings
// hold text, and a name is bytes that need not be UTF-8: such a name (and one
// that itself starts with "file:") is stored as a file: URI, percent-encoded,
// which the loader tells from a plain name. Plain names stay as they were.
struct RecentEntry {
  std::string fileName;
  std::string data;
  int32_t number = 0;
  bool operator==(const RecentEntry&) const = default;
};

std::string EncodeRecentEntry(const RecentEntry& entry);

// The number is taken from after the last "|" only when that part is all
// digits and fits, so a "|" inside a file name stays part of the name. A name
// stored as a file: URI gives its bytes back.
// Control characters other than the separator are dropped from the data; an
// entry whose file name is empty or holds a control character is not sane and
// gives false.
bool DecodeRecentEntry(const std::string& text, RecentEntry& entry);

// A stored decimal in [low, high]; false for anything else (text, signs
// beyond one minus, overflow, blanks).
bool ParseStoredInt(const std::string& text, long long low, long long high, long long& value);

}  // namespace shell
