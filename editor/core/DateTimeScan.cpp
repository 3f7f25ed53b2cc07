#include "editor/core/DateTimeScan.h"

#include <algorithm>

#include <cstdio>
#include <cstring>
#include <tuple>

namespace editor {

namespace {

constexpr int64_t kProgressStep = int64_t{1} << 20;

auto Ordered(const DateTimeFields& f) {
  return std::tie(f.year, f.month, f.day, f.hour, f.minute, f.second, f.millisecond);
}

std::string Written(const DateTimeFields& f, const InspectorLocale& locale) {
  const bool midnight = f.hour == 0 && f.minute == 0 && f.second == 0 && f.millisecond == 0;
  return locale.formatDateTime ? locale.formatDateTime(f, !midnight) : std::string();
}

void List(std::string& lines, int64_t offset, const char* kind, const DateTimeFields& f, const InspectorLocale& locale) {
  char head[48];
  std::snprintf(head, sizeof head, "  0x%4.4llX: %s = ", static_cast<unsigned long long>(offset), kind);
  lines += head;
  lines += Written(f, locale);
  lines += '\n';
}

}  // namespace

std::string DateScanHeader(const DateTimeQuery& query, const InspectorLocale& locale) {
  return "Datetime Analysis Results (" + Written(query.searched, locale) + "," + std::to_string(query.tolerance) + ")";
}

bool InPeriod(const DateTimeFields& value, const DateTimeQuery& query) {
  return value.year > query.searched.year - query.tolerance && Ordered(value) <= Ordered(query.searched);
}

bool ScanDateTimes(const uint8_t* data, int64_t size, const DateTimeQuery& query, const InspectorLocale& locale,
                   std::string& lines, std::vector<SearchResult>& results, const engine::ProgressEvent& onProgress) {
  for (int64_t q = 0; q + 8 <= size; ++q) {
    if (q % kProgressStep == 0 && onProgress) {
      bool cancel = false;
      onProgress(engine::ProgressKind::Find, kDateScanProgress, static_cast<int>(q * 100 / std::max<int64_t>(1, size - 8)),
                 cancel);
      if (cancel) return false;
    }
    uint64_t v64 = 0;
    std::memcpy(&v64, data + q, 8);  // little-endian machine: the bytes as stored
    const auto v32 = static_cast<uint32_t>(v64);
    if (const auto win = FileTimeFields(v64); win && InPeriod(*win, query)) {
      List(lines, q, "WIN 64", *win, locale);
      results.push_back({q, 8});
    }
    if (const DateTimeFields unix = UnixTimeFields(v32); InPeriod(unix, query)) {
      List(lines, q, "UNIX 32", unix, locale);
      results.push_back({q, 4});
    }
    if (const auto dos = DosTimeFields(v32); dos && InPeriod(*dos, query)) {
      List(lines, q, "DOS 32", *dos, locale);
      results.push_back({q, 4});
    }
  }
  return true;
}

}  // namespace editor
