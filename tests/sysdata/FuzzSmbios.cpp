// libFuzzer entry: any bytes as the legacy BIOS area of physical memory
// (from 0xC0000 on), searched for an entry point whose table is then read
// and walked, and the same bytes as a structure table of their own. Besides
// staying inside its buffers (the sanitizers watch that), every structure
// listed must lie inside the table, in order; only the last one may be cut
// off by the table's end, and its header still lies inside.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "sysdata/core/MemorySource.h"
#include "sysdata/core/SmbiosReader.h"
#include "sysdata/core/SmbiosStructureWalk.h"

namespace {

void CheckInside(const std::vector<sysdata::SmbiosStructure>& list, size_t tableSize) {
  uint64_t next = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& s = list[i];
    if (s.truncated && i + 1 != list.size()) std::abort();
    const uint64_t inside = s.truncated ? 4 : s.length;  // the header, or the whole formatted area
    if (s.offset < next || s.length < 4 || uint64_t{s.offset} + inside > tableSize) std::abort();
    next = uint64_t{s.offset} + s.length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  sysdata::SmbiosReader reader("/nonexistent/firmware-tables", [&bytes]() -> std::unique_ptr<sysdata::ByteSource> {
    return std::make_unique<sysdata::MemorySource>(bytes, sysdata::SmbiosReader::kScanStart);
  });
  reader.RefreshData();
  if (!reader.TableRead() && !reader.Structures().empty()) std::abort();
  CheckInside(reader.Structures(), reader.TableBytes().size());
  sysdata::FormatSmbiosListing(reader.SMBIOSVersion(), reader.TableBytes().size(), reader.Structures());

  CheckInside(sysdata::WalkSmbiosStructures(data, size, size), size);
  return 0;
}
