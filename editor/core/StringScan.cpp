#include "editor/core/StringScan.h"

#include <array>
#include <cstdio>

namespace editor {

namespace {

constexpr int64_t kProgressStep = int64_t{1} << 20;

std::array<bool, 128> CharacterTable(bool nonAlphanumeric) {
  std::array<bool, 128> table{};
  for (uint32_t c = 0; c < table.size(); ++c) table[c] = IsStringCharacter(c, nonAlphanumeric);
  return table;
}

void ListRun(std::string& lines, int64_t start, const std::string& run, const StringSearchOptions& options) {
  if (std::ssize(run) < options.minLength || std::ssize(run) > options.maxLength) return;
  char offset[32];
  std::snprintf(offset, sizeof offset, "  0x%4.4llX: ", static_cast<unsigned long long>(start));
  lines += offset;
  lines += run;
  lines += '\n';
}

// Reports before each step of the scan; true when the user cancelled.
bool Cancelled(const engine::ProgressEvent& onProgress, const char* text, int64_t done, int64_t size) {
  if (!onProgress) return false;
  bool cancel = false;
  onProgress(engine::ProgressKind::Find, text, size > 0 ? static_cast<int>(done * 100 / size) : 100, cancel);
  return cancel;
}

}  // namespace

bool IsStringCharacter(uint32_t code, bool nonAlphanumeric) {
  if (code < 20 || code > 126) return false;
  if (nonAlphanumeric) return true;
  return code == ' ' || (code >= '0' && code <= ':') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
}

namespace {

// The scan both searches share: step through the document a unit at a time,
// collect runs of string characters, list each run when it ends.
template <typename CodeAt>
bool ScanRuns(int64_t size, int64_t step, CodeAt codeAt, const char* progressText, const StringSearchOptions& options,
              std::string& lines, const engine::ProgressEvent& onProgress) {
  const std::array<bool, 128> table = CharacterTable(options.nonAlphanumeric);
  std::string run;
  int64_t start = 0;
  for (int64_t i = 0; i < size; i += step) {
    if (i % kProgressStep == 0 && Cancelled(onProgress, progressText, i, size)) return false;
    const uint32_t code = codeAt(i);
    if (code < 128 && table[code]) {
      if (run.empty()) start = i;
      // A run longer than the maximum is never listed; its length is all that matters then.
      if (std::ssize(run) <= options.maxLength) run += static_cast<char>(code);
    } else if (!run.empty()) {
      ListRun(lines, start, run, options);
      run.clear();
    }
  }
  return true;
}

}  // namespace

bool ScanAsciiStrings(const uint8_t* data, int64_t size, const StringSearchOptions& options, std::string& lines,
                      const engine::ProgressEvent& onProgress) {
  return ScanRuns(size, 1, [data](int64_t i) { return uint32_t{data[i]}; }, kAsciiScanProgress, options, lines,
                  onProgress);
}

bool ScanUnicodeStrings(const uint8_t* data, int64_t size, const StringSearchOptions& options, std::string& lines,
                        const engine::ProgressEvent& onProgress) {
  // A unit's second byte past the end counts as 0.
  const auto unit = [data, size](int64_t i) { return data[i] | (i + 1 < size ? uint32_t{data[i + 1]} << 8 : 0); };
  return ScanRuns(size, 2, unit, kUnicodeScanProgress, options, lines, onProgress);
}

}  // namespace editor
