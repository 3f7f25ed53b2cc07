#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/core/ByteSource.h"
#include "engine/core/UnreadableSectors.h"

namespace engine {

// A disk read in sectors: where the medium fails (EMediumError), the read is
// made again sector by sector, and the sectors that still fail read as zeros
// and are noted in unreadable, so that the rest of the disk stays usable.
// Other failures propagate.
class SectorSource final : public ByteSource {
 public:
  SectorSource(std::shared_ptr<const ByteSource> disk, std::shared_ptr<UnreadableSectors> unreadable);

  int64_t Size() const override { return disk_->Size(); }
  void ReadAt(int64_t pos, std::span<uint8_t> out) const override;
  int Descriptor() const override { return disk_->Descriptor(); }
  const std::string& Name() const override { return disk_->Name(); }

 private:
  std::shared_ptr<const ByteSource> disk_;
  std::shared_ptr<UnreadableSectors> unreadable_;
};

}  // namespace engine
