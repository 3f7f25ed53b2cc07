/*
 * Copies a range of physical memory, from start_ for size_ bytes, into buffer_ from the source
 * that opener_ creates. Copying happens only when RefreshData is called, in page-aligned pieces
 * with a progress meter. On failure, Fail drops the buffer and records lastError_ with the address
 * where reading stopped. SaveDumpToFile and the Get* accessors work only on buffer_ and never
 * touch the source. The accessors read little-endian values and give zero for addresses outside
 * the buffer.
 */
#include "sysdata/core/PhysicalMemoryReader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/core/AtomicFileWriter.h"
#include "engine/core/EngineErrors.h"
#include "sysdata/core/FileSource.h"
#include "sysdata/core/ProgressMeter.h"

namespace sysdata {

namespace {

// Reads go in pieces of this size (a multiple of every page size), so that
// progress can be shown and Cancel pressed during long reads.
constexpr size_t kReadPiece = size_t{1} << 20;
// GetBytes copies at most this many bytes per call.
constexpr size_t kMaxGetBytes = 255;

}  // namespace

// Pads to at least eight uppercase hex digits; e.g. 0xA0000 gives "000A0000", and wider addresses
// simply get more digits.
std::string HexAddress(uint64_t address) {
  char text[24];
  std::snprintf(text, sizeof text, "%08llX", static_cast<unsigned long long>(address));
  return text;
}

// Adds a hint only for permission errors; every other errno gets an empty suffix.
std::string MemoryAccessHint(int error, bool runningAsRoot) {
  if (error != EACCES && error != EPERM) return {};
  if (!runningAsRoot) return " (reading physical memory needs root)";
  return " (the kernel hands out only some ranges of physical memory)";
}

PhysicalMemoryReader::PhysicalMemoryReader(const std::string& sourcePath)
    : opener_(FileSource::Opener(sourcePath)) {}

PhysicalMemoryReader::PhysicalMemoryReader(SourceOpener opener) : opener_(std::move(opener)) {}

size_t PhysicalMemoryReader::PageSize() {
  const long page = ::sysconf(_SC_PAGESIZE);
  // Falls back to 4096 when sysconf reports no page size.
  return page > 0 ? static_cast<size_t>(page) : 4096;
}

// Frees the buffer and clears dataRead_, so SaveDumpToFile then throws lastError_.
void PhysicalMemoryReader::Fail(uint64_t address, const std::string& reason) {
  buffer_.clear();
  buffer_.shrink_to_fit();
  dataRead_ = false;
  lastError_ = "Cannot read physical memory at " + HexAddress(address) + ": " + reason;
}

bool PhysicalMemoryReader::RefreshData(const engine::ProgressEvent& progress) {
  // Resets state first, so a failed refresh never leaves the previous snapshot readable.
  buffer_.clear();
  dataRead_ = false;
  lastError_.clear();
  if (size_ > kMaxSize) {
    Fail(start_, "a snapshot holds at most " + std::to_string(kMaxSize) + " bytes");
    return false;
  }
  // Rejects a range whose end wraps past 2^64.
  if (start_ + size_ < start_) {
    Fail(start_, "the range passes the end of the address space");
    return false;
  }
  const bool root = ::geteuid() == 0;
  try {
    std::unique_ptr<ByteSource> source = opener_();
    buffer_.resize(size_);
    const uint64_t page = PageSize();
    const uint64_t end = start_ + size_;
    // The extra page covers an unaligned start spilling into one more page; e.g. page 4096 and
    // size 100 give a piece of (1 + 1) × 4096 = 8192 bytes.
    std::vector<uint8_t> piece(std::min<uint64_t>(kReadPiece, ((size_ + page - 1) / page + 1) * page));
    ProgressMeter meter(progress, engine::ProgressKind::Load, "Reading physical memory", size_);
    meter.Start();
    // Every read starts on a page boundary; the first may begin below the
    // start address and the last may run on to the end of its page.
    uint64_t at = start_ - start_ % page;
    while (size_ > 0 && at < end) {
      const uint64_t wanted = std::min<uint64_t>(piece.size(), end - at);
      // Rounds the request up to whole pages within the piece; e.g. start 0x1010, size 0x20, page
      // 0x1000 give at 0x1000, wanted 0x30, asked 0x1000.
      const uint64_t asked = std::min<uint64_t>(piece.size(), (wanted + page - 1) / page * page);
      size_t got = 0;
      try {
        got = source->ReadAt(at, piece.data(), asked);
      } catch (const ESourceError& e) {
        Fail(std::max(at, start_), engine::SystemErrorText(e.error()) + MemoryAccessHint(e.error(), root));
        return false;
      }
      // A short read fails only when it stops before the bytes actually needed; the page-rounding
      // tail may be missing.
      if (got < wanted) {
        Fail(std::max(at + got, start_), source->Name() + " ends before this address");
        return false;
      }
      const uint64_t from = std::max(at, start_);
      // Skips the bytes below start_ in the first piece; in the example above, 0x20 bytes are
      // copied from piece offset 0x10 to buffer offset 0. Later pieces start at or after start_,
      // so their skip is zero.
      std::memcpy(buffer_.data() + (from - start_), piece.data() + (from - at), wanted - (from - at));
      at += wanted;
      meter.Advance(at - start_);
    }
    meter.Finish();
  } catch (const ESourceError& e) {
    Fail(start_, engine::SystemErrorText(e.error()) + MemoryAccessHint(e.error(), root));
    return false;
  } catch (const std::bad_alloc&) {
    Fail(start_, "not enough memory for " + std::to_string(size_) + " bytes");
    return false;
  } catch (...) {
    buffer_.clear();
    buffer_.shrink_to_fit();
    throw;
  }
  dataRead_ = true;
  return true;
}

void PhysicalMemoryReader::SaveDumpToFile(const std::string& fileName, const engine::ProgressEvent& progress) const {
  if (!dataRead_) throw engine::EMPDatavisor(lastError_.empty() ? "No physical memory has been read." : lastError_);
  engine::AtomicFileWriter writer(fileName);
  ProgressMeter meter(progress, engine::ProgressKind::Save, fileName, buffer_.size());
  meter.Start();
  // Writes in the same 1 MiB pieces, so progress advances during long saves. If a write throws,
  // Commit is never reached.
  for (size_t done = 0; done < buffer_.size();) {
    const size_t n = std::min(kReadPiece, buffer_.size() - done);
    writer.Stream().WriteBuffer(buffer_.data() + done, static_cast<int64_t>(n));
    done += n;
    meter.Advance(done);
  }
  writer.Commit();
  meter.Finish();
}

// The caller must ensure source + offset holds size bytes; start_ is left unchanged.
void PhysicalMemoryReader::AssignBuffer(const uint8_t* source, size_t offset, size_t size) {
  buffer_.assign(source + offset, source + offset + size);
  size_ = size;
  dataRead_ = true;
  lastError_.clear();
}

bool PhysicalMemoryReader::IsInRange(uint64_t address) const {
  // Also accepts start_ + size_, one past the last byte.
  return address >= start_ && address - start_ <= size_;
}

// On success, index covers count bytes; a count of 0 also accepts the address just past the end.
bool PhysicalMemoryReader::Holds(uint64_t address, size_t count, size_t& index) const {
  if (address < start_) return false;
  const uint64_t at = address - start_;
  if (at > buffer_.size() || buffer_.size() - at < count) return false;
  index = static_cast<size_t>(at);
  return true;
}

uint8_t PhysicalMemoryReader::GetByte(uint64_t address) const {
  size_t i;
  return Holds(address, 1, i) ? buffer_[i] : 0;
}

uint16_t PhysicalMemoryReader::GetWord(uint64_t address) const {
  size_t i;
  if (!Holds(address, 2, i)) return 0;
  return static_cast<uint16_t>(buffer_[i] | buffer_[i + 1] << 8);
}

uint32_t PhysicalMemoryReader::GetDword(uint64_t address) const {
  size_t i;
  if (!Holds(address, 4, i)) return 0;
  return static_cast<uint32_t>(buffer_[i]) | static_cast<uint32_t>(buffer_[i + 1]) << 8 |
         static_cast<uint32_t>(buffer_[i + 2]) << 16 | static_cast<uint32_t>(buffer_[i + 3]) << 24;
}

uint64_t PhysicalMemoryReader::GetQword(uint64_t address) const {
  size_t i;
  if (!Holds(address, 8, i)) return 0;
  // Holds has already checked all eight bytes, so both dword reads succeed.
  return static_cast<uint64_t>(GetDword(address)) | static_cast<uint64_t>(GetDword(address + 4)) << 32;
}

size_t PhysicalMemoryReader::GetBytes(uint64_t address, size_t count, uint8_t* dest) const {
  count = std::min(count, kMaxGetBytes);
  size_t i;
  // Outside the buffer, or exactly at its end, dest is zero-filled for the capped count and 0 is
  // returned. On a partial copy, bytes of dest beyond n are left unchanged.
  if (!Holds(address, 0, i) || i == buffer_.size()) {
    std::memset(dest, 0, count);
    return 0;
  }
  const size_t n = std::min(count, buffer_.size() - i);
  std::memcpy(dest, buffer_.data() + i, n);
  return n;
}

}  // namespace sysdata
