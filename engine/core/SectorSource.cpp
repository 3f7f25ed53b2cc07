/*
 * Reads a disk through another byte source. It tries the whole range first and falls back to one
 * read per sector only when the medium fails.
 */
#include "engine/core/SectorSource.h"

#include <algorithm>
#include <utility>

namespace engine {

SectorSource::SectorSource(std::shared_ptr<const ByteSource> disk, std::shared_ptr<UnreadableSectors> unreadable)
    : disk_(std::move(disk)), unreadable_(std::move(unreadable)) {}

void SectorSource::ReadAt(int64_t pos, std::span<uint8_t> out) const {
  try {
    disk_->ReadAt(pos, out);
    return;
  } catch (const EMediumError&) {
  }
  const int64_t sectorSize = unreadable_->SectorSize();
  const int64_t end = pos + static_cast<int64_t>(out.size());
  for (int64_t at = pos; at < end;) {
    const int64_t sector = at / sectorSize;
    // Parts end at sector boundaries or at the range's end: 1000 bytes from 300 with 512-byte
    // sectors read as 300-512, 512-1024 and 1024-1300.
    const int64_t next = std::min(end, (sector + 1) * sectorSize);
    const std::span<uint8_t> part = out.subspan(static_cast<size_t>(at - pos), static_cast<size_t>(next - at));
    try {
      disk_->ReadAt(at, part);
    } catch (const EMediumError&) {
      std::fill(part.begin(), part.end(), uint8_t{0});
      unreadable_->Add(sector);
    }
    at = next;
  }
}

}  // namespace engine
