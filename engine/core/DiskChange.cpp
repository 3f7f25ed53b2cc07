/*
 * Compares observations of a document's file and formats the messages shown when another program
 * changed it on disk.
 */
#include "engine/core/DiskChange.h"

#include "engine/core/EngineErrors.h"

namespace engine {

namespace {

// timespec has no equality operator, so seconds and nanoseconds are compared one by one.
bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// Gives uppercase hex without leading zeros: 255 gives FF and 0 gives 0. A negative value is read
// as its unsigned 64-bit pattern.
std::string Hex(int64_t value) {
  static const char* kDigits = "0123456789ABCDEF";
  std::string text;
  auto v = static_cast<uint64_t>(value);
  do {
    text.insert(text.begin(), kDigits[v & 15]);
    v >>= 4;
  } while (v != 0);
  return text;
}

}  // namespace

bool DiskChange::operator==(const DiskChange& other) const {
  return kind == other.kind && sizeNow == other.sizeNow && pathDevice == other.pathDevice &&
         pathInode == other.pathInode && SameTime(pathModified, other.pathModified) &&
         SameTime(fileModified, other.fileModified);
}

std::string DiskChangeText(const std::string& name, const DiskChange& change) {
  std::string what;
  switch (change.kind) {
    // No change gives an empty text, without the name.
    case DiskChangeKind::None: return {};
    case DiskChangeKind::Modified: what = "another program wrote to it."; break;
    case DiskChangeKind::Truncated:
      what = "another program cut it short to " + std::to_string(change.sizeNow) + " bytes.";
      break;
    case DiskChangeKind::Replaced: what = "another file took its name."; break;
    case DiskChangeKind::Deleted: what = "it was deleted or moved away."; break;
  }
  return name + " changed on disk: " + what;
}

std::string UndecidedChangeText(const std::string& name) {
  return FormatMessage("%s changed on disk. Reload it, or choose to keep this version, before saving.", {name});
}

std::string LostRangeText(const std::string& name, int64_t from, int64_t to) {
  return FormatMessage(
      "%s was cut short on disk by another program: the document's bytes from %s to %s are lost. Reload it.",
      {name, Hex(from) + "h", Hex(to) + "h"});
}

}  // namespace engine
