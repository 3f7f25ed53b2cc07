#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/CopyWithProgress.h"
#include "sysdata/core/ByteSource.h"

namespace sysdata {

// A snapshot of a range of physical memory. Buffer byte k holds physical
// address StartAddress() + k; the accessors take physical addresses and
// answer 0 for bytes the buffer does not hold.
class PhysicalMemoryReader {
 public:
  // Reads through the file at sourcePath (normally /dev/mem), at the physical address.
  explicit PhysicalMemoryReader(const std::string& sourcePath = "/dev/mem");
  explicit PhysicalMemoryReader(SourceOpener opener);

  uint64_t StartAddress() const { return start_; }
  uint64_t MemorySize() const { return size_; }
  void SetStartAddress(uint64_t address) { start_ = address; }
  void SetMemorySize(uint64_t size) { size_ = size; }

  // Reads MemorySize bytes from StartAddress, by reads at page-aligned
  // addresses; returns DataRead(). After a failure the buffer is empty and
  // LastError() tells where and why ("Cannot read physical memory at
  // 000F0000: Permission denied (...)"). Cancel through progress raises
  // EMPDatavisor "Operation Cancelled" and leaves the buffer empty.
  bool RefreshData(const engine::ProgressEvent& progress = {});
  bool DataRead() const { return dataRead_; }
  const std::string& LastError() const { return lastError_; }

  // Writes the buffer to fileName the safe way (temporary file, then
  // rename). Raises EMPDatavisor with LastError() when there is no data, so
  // a failed read never turns into an empty file; file errors as every save.
  void SaveDumpToFile(const std::string& fileName, const engine::ProgressEvent& progress = {}) const;

  // Takes size bytes of source from offset as the data read; no memory is read.
  void AssignBuffer(const uint8_t* source, size_t offset, size_t size);

  const std::vector<uint8_t>& Buffer() const { return buffer_; }

  // StartAddress <= a <= StartAddress + MemorySize: the end itself counts,
  // as the end of a scan.
  bool IsInRange(uint64_t address) const;
  uint8_t GetByte(uint64_t address) const;
  uint16_t GetWord(uint64_t address) const;
  uint32_t GetDword(uint64_t address) const;
  uint64_t GetQword(uint64_t address) const;
  // Copies min(count, 255) bytes at address, cut at the end of the buffer;
  // returns how many. Outside the buffer those bytes of dest are cleared.
  size_t GetBytes(uint64_t address, size_t count, uint8_t* dest) const;

  static size_t PageSize();
  // The largest snapshot: what a document can hold.
  static constexpr uint64_t kMaxSize = 0x7FFFFFFF;

 private:
  // Whether count bytes at address lie in the buffer; sets index.
  bool Holds(uint64_t address, size_t count, size_t& index) const;
  void Fail(uint64_t address, const std::string& reason);

  SourceOpener opener_;
  uint64_t start_ = 0;
  uint64_t size_ = 0;
  std::vector<uint8_t> buffer_;
  bool dataRead_ = false;
  std::string lastError_;
};

// The eight (or more) upper-case hex digits of an address, as messages and
// dump names show it.
std::string HexAddress(uint64_t address);

// Why a read of physical memory may have been refused, for the error text;
// empty when the error says it all.
std::string MemoryAccessHint(int error, bool runningAsRoot);

}  // namespace sysdata
