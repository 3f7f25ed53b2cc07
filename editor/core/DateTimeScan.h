#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/core/InspectorValues.h"
#include "engine/core/CopyWithProgress.h"
#include "engine/core/DocumentBytes.h"

namespace editor {

inline constexpr const char* kDateScanProgress = "Searching for datetimes...please wait";

// A timestamp found by the date-time search: 8 bytes for WIN 64, 4 for UNIX 32 and DOS 32.
struct SearchResult {
  int64_t offset = 0;
  int length = 0;
  bool operator==(const SearchResult&) const = default;
};

struct DateTimeQuery {
  DateTimeFields searched;  // the chosen date, with the time of the value it was given
  int tolerance = 3;        // years, 0 to 255
  // Random data holds millions of readings in a period; the notepad gets this
  // many lines, then one line with the count of the rest.
  int64_t listLimit = 100000;
};

// "Datetime Analysis Results (date,tolerance)" with the date written as the inspector writes dates.
std::string DateScanHeader(const DateTimeQuery& query, const InspectorLocale& locale);

// Whether a timestamp falls into the period: its year after the searched
// year minus the tolerance, and not later than the searched date and time.
bool InPeriod(const DateTimeFields& value, const DateTimeQuery& query);

// Reads every offset of the document as a FILETIME (8 bytes), a UNIX time and
// a DOS date and time (4 bytes each, little-endian) and lists each reading in
// the period as "  0x%4.4X: WIN 64 = date" (UNIX 32, DOS 32), with a result
// for the bytes it came from. Readings that are no valid date are skipped.
// Past the query's list limit readings are still marked but only counted, and
// "  ... N more found, not listed" ends the list.
// A cancel raises EOperationCancelled; what was found so far stays.
void ScanDateTimes(const engine::DocumentBytes& bytes, const DateTimeQuery& query, const InspectorLocale& locale,
                   std::string& lines, std::vector<SearchResult>& results, const engine::ProgressEvent& onProgress = {});

}  // namespace editor
