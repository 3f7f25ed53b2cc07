#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <string>

namespace engine {

// What another program did to a document's file since it was opened.
enum class DiskChangeKind {
  None,
  // Its bytes may differ: it was written to, or grew.
  Modified,
  // It was cut short: what lay beyond its new end is gone.
  Truncated,
  // Its name now leads to another file; the opened one is still readable.
  Replaced,
  // Its name leads nowhere; the opened file is still readable.
  Deleted,
};

// One observation of the file: equal observations mean nothing happened in between.
struct DiskChange {
  DiskChangeKind kind = DiskChangeKind::None;
  // The size of the opened file now (for Truncated).
  int64_t sizeNow = 0;
  // What the name and the opened file looked like when observed.
  dev_t pathDevice = 0;
  ino_t pathInode = 0;
  timespec pathModified{};
  timespec fileModified{};

  bool operator==(const DiskChange& other) const;
};

// "NAME changed on disk: WHAT HAPPENED." for the window's notice.
std::string DiskChangeText(const std::string& name, const DiskChange& change);

// Why a save is refused while the user has not yet chosen between reloading
// and keeping what the document shows.
std::string UndecidedChangeText(const std::string& name);

// Why a save is refused when pieces still need bytes a truncation took:
// names the document range [from, to] that is lost.
std::string LostRangeText(const std::string& name, int64_t from, int64_t to);

}  // namespace engine
