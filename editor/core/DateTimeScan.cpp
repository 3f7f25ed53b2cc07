/*
 * Scans a document for bytes that read as timestamps within a period ending at a searched date and
 * starting tolerance years earlier. ToRawPeriod turns that period once into ranges of raw
 * FILETIME, UNIX and DOS values. ScanDateTimes then walks overlapping windows of the bytes and
 * converts a reading only when its raw value falls in a range. Each hit is appended to the
 * caller's text by List, up to the list limit, and to the results as its offset and byte count.
 * Dates are written with the locale's formatter.
 */
#include "editor/core/DateTimeScan.h"

#include <algorithm>

#include <cstdio>
#include <cstring>
#include <tuple>

#include "engine/core/ByteWindows.h"
#include "engine/core/EngineErrors.h"

namespace editor {

namespace {

// Progress is reported, and a cancel looked for, once every 1 MiB of offsets.
constexpr int64_t kProgressStep = int64_t{1} << 20;

// Fields from year down to millisecond, so the tuples compare in time order.
auto Ordered(const DateTimeFields& f) {
  return std::tie(f.year, f.month, f.day, f.hour, f.minute, f.second, f.millisecond);
}

std::string Written(const DateTimeFields& f, const InspectorLocale& locale) {
  // A value at exactly midnight is written without its time; a locale with no formatter gives an
  // empty date.
  const bool midnight = f.hour == 0 && f.minute == 0 && f.second == 0 && f.millisecond == 0;
  return locale.formatDateTime ? locale.formatDateTime(f, !midnight) : std::string();
}

// "  0x%4.4X: kind = date", written by hand: random data can list millions of readings.
void List(std::string& lines, int64_t offset, const char* kind, const DateTimeFields& f,
          const InspectorLocale& locale) {
  char digits[16];
  int count = 0;
  // Digits are produced lowest first, at least four of them: offset 0x1A gives "001A". A 64-bit
  // offset needs at most 16 digits, the buffer's size.
  for (auto rest = static_cast<uint64_t>(offset); rest != 0 || count < 4; rest >>= 4) {
    digits[count++] = "0123456789ABCDEF"[rest & 15];
  }
  lines += "  0x";
  while (count > 0) lines += digits[--count];
  lines += ": ";
  lines += kind;
  lines += " = ";
  lines += Written(f, locale);
  lines += '\n';
}

}  // namespace

std::string DateScanHeader(const DateTimeQuery& query, const InspectorLocale& locale) {
  return "Datetime Analysis Results (" + Written(query.searched, locale) + "," + std::to_string(query.tolerance) + ")";
}

bool InPeriod(const DateTimeFields& value, const DateTimeQuery& query) {
  // The year must be strictly after searched.year - tolerance: for 2020 with tolerance 3, years
  // 2018 to 2020 pass, up to the searched date and time itself.
  return value.year > query.searched.year - query.tolerance && Ordered(value) <= Ordered(query.searched);
}

namespace {

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int year, int month, int day) {
  // Counting January and February with the previous year puts the leap day last, so the days
  // before each month from March are fixed.
  year -= month <= 2 ? 1 : 0;
  // Eras of 400 years repeat exactly (146097 days); subtracting 399 makes the division round down
  // for negative years.
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  // Months count from March as 0: (153 * m + 2) / 5 gives the days before month m, e.g. 0 for
  // March and 31 for April.
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // The offset makes 1970-01-01 day 0: that date gives era 4, dayOfEra 135080, and 4 * 146097 +
  // 135080 = 719468.
  return era * 146097 + dayOfEra - 719468;
}

int64_t MillisecondsSince1970(const DateTimeFields& f) {
  return ((DaysFromCivil(f.year, f.month, f.day) * 24 + f.hour) * 60 + f.minute) * 60000 + f.second * 1000 +
         f.millisecond;
}

uint32_t PackDos(int year, int month, int day, int hour, int minute, int second) {
  // Year-1980, month and day fill the high bits, hour, minute and halved seconds the low ones, so
  // packed values sort like the times they stand for; 1980-01-01 00:00:00 packs to 0x00210000.
  return static_cast<uint32_t>((year - 1980) << 25 | month << 21 | day << 16 | hour << 11 | minute << 5 | second / 2);
}

// The searched period as ranges of raw values: every kind's value grows with
// the time it stands for (a DOS value packs year to seconds from the top
// bit down), so one comparison per reading replaces its conversion.
struct RawPeriod {
  // Low above high is an empty range that no value passes; a range stays so when the period misses
  // that kind's span.
  uint64_t fileTimeLow = 1, fileTimeHigh = 0;
  uint64_t unixLow = 1, unixHigh = 0;
  uint32_t dosLow = 1, dosHigh = 0;
  // FILETIMEs past the year 9999 show on 1899-12-30; they count only when that day lies in the period.
  bool beyond9999Possible = false;
};

constexpr int64_t kMs1601To1970 = int64_t{11644473600} * 1000;
constexpr int64_t kTicksPerMs = 10000;
// The first tick of the year 10000; fileHigh stays below it, and readings at or above it are left
// to beyond9999.
const int64_t kFileTimeYear10000 = (DaysFromCivil(10000, 1, 1) * 86400000 + kMs1601To1970) * kTicksPerMs;

RawPeriod ToRawPeriod(const DateTimeQuery& query) {
  RawPeriod period;
  // For 2020 with tolerance 3 the period starts on 2018-01-01 at 00:00, matching InPeriod's strict
  // year bound.
  const int firstYear = query.searched.year - query.tolerance + 1;
  const int64_t lowMs = MillisecondsSince1970({firstYear, 1, 1});
  const int64_t highMs = MillisecondsSince1970(query.searched);
  // A tolerance of 0 puts the start after the searched date, so every range stays empty.
  if (lowMs > highMs) return period;
  // FILETIME: 100-ns ticks since 1601, read to the millisecond.
  const int64_t fileLow = std::max<int64_t>(0, (lowMs + kMs1601To1970) * kTicksPerMs);
  // The high end runs to the last tick of the searched millisecond, since readings are compared
  // only to the millisecond.
  const int64_t fileHigh = std::min(kFileTimeYear10000 - 1, (highMs + kMs1601To1970) * kTicksPerMs + kTicksPerMs - 1);
  if (fileLow <= fileHigh) {
    period.fileTimeLow = static_cast<uint64_t>(fileLow);
    period.fileTimeHigh = static_cast<uint64_t>(fileHigh);
  }
  period.beyond9999Possible = firstYear <= 1899;
  // UNIX: whole seconds since 1970, 32 bits unsigned.
  const int64_t unixLow = std::max<int64_t>(0, (lowMs + 999) / 1000);
  const int64_t unixHigh = std::min<int64_t>(UINT32_MAX, highMs >= 0 ? highMs / 1000 : -1);
  if (unixLow <= unixHigh) {
    period.unixLow = static_cast<uint64_t>(unixLow);
    period.unixHigh = static_cast<uint64_t>(unixHigh);
  }
  // DOS: 1980 to 2107, seconds in steps of two.
  const DateTimeFields& s = query.searched;
  // Only periods that overlap 1980 to 2107 get a range; ends beyond those years clamp to 0 or
  // UINT32_MAX.
  if (s.year >= 1980 && firstYear <= 2107) {
    period.dosLow = firstYear < 1980 ? 0 : PackDos(firstYear, 1, 1, 0, 0, 0);
    period.dosHigh = s.year > 2107 ? UINT32_MAX : PackDos(s.year, s.month, s.day, s.hour, s.minute, s.second);
  }
  return period;
}

}  // namespace

void ScanDateTimes(const engine::DocumentBytes& bytes, const DateTimeQuery& query, const InspectorLocale& locale,
                   std::string& lines, std::vector<SearchResult>& results, const engine::ProgressEvent& onProgress) {
  const RawPeriod period = ToRawPeriod(query);
  const int64_t size = bytes.Size();
  int64_t listed = 0;
  int64_t unlisted = 0;
  // Readings past listLimit are only counted, yet the callers still push their results.
  const auto list = [&](int64_t q, const char* kind, const DateTimeFields& f) {
    if (listed < query.listLimit) {
      List(lines, q, kind, f, locale);
      ++listed;
    } else {
      ++unlisted;
    }
  };
  // Also run on cancel, so readings counted before the stop still get their summary line.
  const auto endList = [&] {
    if (unlisted > 0) lines += "  ... " + std::to_string(unlisted) + " more found, not listed\n";
  };
  // Each reading takes the 8 bytes from its offset: windows overlap by 7.
  try {
    engine::ForEachWindow(bytes, 0, size, 7, [&](const engine::ByteWindow& w) {
      // Starts end at size - 8, so every 8-byte reading lies inside the document.
      const int64_t end = std::min(w.endStart, size - 7);
      for (int64_t q = w.firstStart; q < end; ++q) {
        if (q % kProgressStep == 0 && onProgress) {
          bool cancel = false;
          onProgress(engine::ProgressKind::Find, kDateScanProgress,
                     static_cast<int>(q * 100 / std::max<int64_t>(1, size - 8)), cancel);
          if (cancel) throw engine::EOperationCancelled();
        }
        uint64_t v64 = 0;
        std::memcpy(&v64, w.data + (q - w.position), 8);  // little-endian machine: the bytes as stored
        // The UNIX and DOS readings use the low four bytes of the same 8.
        const auto v32 = static_cast<uint32_t>(v64);
        const bool fileTimeInRange = v64 >= period.fileTimeLow && v64 <= period.fileTimeHigh;
        const bool beyond9999 = period.beyond9999Possible && v64 >= static_cast<uint64_t>(kFileTimeYear10000);
        if (fileTimeInRange || beyond9999) {
          // The raw range only narrows the candidates: conversion may give no date, and the fields
          // must still pass InPeriod.
          if (const auto win = FileTimeFields(v64); win && InPeriod(*win, query)) {
            list(q, "WIN 64", *win);
            results.push_back({q, 8});
          }
        }
        if (v32 >= period.unixLow && v32 <= period.unixHigh) {
          // Listed without InPeriod: unixLow and unixHigh were already cut to whole seconds inside
          // the period.
          list(q, "UNIX 32", UnixTimeFields(v32));
          results.push_back({q, 4});
        }
        if (v32 >= period.dosLow && v32 <= period.dosHigh) {
          if (const auto dos = DosTimeFields(v32); dos && InPeriod(*dos, query)) {
            list(q, "DOS 32", *dos);
            results.push_back({q, 4});
          }
        }
      }
      // Returning true keeps the window walk going to the end.
      return true;
    });
  } catch (const engine::EOperationCancelled&) {
    endList();
    // Rethrown after the summary line, so the caller sees the cancel with the lines and results
    // found so far.
    throw;
  }
  endList();
}

}  // namespace editor
