#pragma once

#include <cstdint>
#include <string>

#include "engine/core/CopyWithProgress.h"
#include "engine/core/DocumentBytes.h"

namespace editor {

struct StringSearchOptions {
  int minLength = 5;   // 1 to 1024
  int maxLength = 1024;  // 1 to 4096
  bool nonAlphanumeric = false;
};

inline constexpr const char* kAsciiScanTitle = "ASCII string search";
inline constexpr const char* kUnicodeScanTitle = "Unicode string search";
inline constexpr const char* kAsciiScanProgress = "Searching for ASCII strings...please wait";
inline constexpr const char* kUnicodeScanProgress = "Searching for Unicode strings...please wait";

// A character of a listed string: codes 20 to 126 (the control codes from 20
// count too); without non-alphanumeric characters only the blank, the digits,
// ":" and the letters.
bool IsStringCharacter(uint32_t code, bool nonAlphanumeric);

// The runs of string characters of the document, one line "  0x%4.4X: run"
// each, appended to lines (each line ends with '\n'). A run is listed when
// its length lies between the minimum and the maximum; a run still open at
// the end of the document is not. The ASCII scan reads single bytes, the
// Unicode scan 16-bit little-endian units at even offsets. Progress goes to
// onProgress with the scan's progress text; a cancel raises
// EOperationCancelled, and the lines found so far stay.
void ScanAsciiStrings(const engine::DocumentBytes& bytes, const StringSearchOptions& options, std::string& lines,
                      const engine::ProgressEvent& onProgress = {});
void ScanUnicodeStrings(const engine::DocumentBytes& bytes, const StringSearchOptions& options, std::string& lines,
                        const engine::ProgressEvent& onProgress = {});

}  // namespace editor
