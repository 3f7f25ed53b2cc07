#include "editor/core/StringScan.h"

#include <array>
#include <cstdio>

#include "engine/core/ByteWindows.h"
#include "engine/core/EngineErrors.h"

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

// Reports before each step of the scan; raises EOperationCancelled when the user cancels.
void Report(const engine::ProgressEvent& onProgress, const char* text, int64_t done, int64_t size) {
  if (!onProgress) return;
  bool cancel = false;
  onProgress(engine::ProgressKind::Find, text, size > 0 ? static_cast<int>(done * 100 / size) : 100, cancel);
  if (cancel) throw engine::EOperationCancelled();
}

}  // namespace

bool IsStringCharacter(uint32_t code, bool nonAlphanumeric) {
  if (code < 20 || code > 126) return false;
  if (nonAlphanumeric) return true;
  return code == ' ' || (code >= '0' && code <= ':') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
}

namespace {

// The scan both searches share: step through the document a unit at a time,
// collect runs of string characters, list each run when it ends. A unit is
// one byte, or two (little-endian, at even offsets; a second byte past the
// end counts as 0); the document is walked in windows that hold whole units.
void ScanRuns(const engine::DocumentBytes& bytes, int64_t step, const char* progressText,
              const StringSearchOptions& options, std::string& lines, const engine::ProgressEvent& onProgress) {
  const std::array<bool, 128> table = CharacterTable(options.nonAlphanumeric);
  const int64_t size = bytes.Size();
  std::string run;
  int64_t start = 0;
  engine::ForEachWindow(bytes, 0, size, step - 1, [&](const engine::ByteWindow& w) {
    const int64_t windowEnd = w.position + static_cast<int64_t>(w.size);
    for (int64_t i = (w.firstStart + step - 1) / step * step; i < w.endStart; i += step) {
      if (i % kProgressStep == 0) Report(onProgress, progressText, i, size);
      const uint8_t* at = w.data + (i - w.position);
      uint32_t code = at[0];
      if (step == 2 && i + 1 < windowEnd) code |= uint32_t{at[1]} << 8;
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
  });
}

}  // namespace

void ScanAsciiStrings(const engine::DocumentBytes& bytes, const StringSearchOptions& options, std::string& lines,
                      const engine::ProgressEvent& onProgress) {
  ScanRuns(bytes, 1, kAsciiScanProgress, options, lines, onProgress);
}

void ScanUnicodeStrings(const engine::DocumentBytes& bytes, const StringSearchOptions& options, std::string& lines,
                        const engine::ProgressEvent& onProgress) {
  ScanRuns(bytes, 2, kUnicodeScanProgress, options, lines, onProgress);
}

}  // namespace editor
