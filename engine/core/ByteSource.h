#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/core/EngineErrors.h"

namespace engine {

// Where a document's stored bytes come from: an opened file or device, or a
// block of memory. Reads name a position; nothing keeps a current offset, so
// one source can serve several readers (and threads) at once.
class ByteSource {
 public:
  virtual ~ByteSource() = default;

  virtual int64_t Size() const = 0;
  // Copies [pos, pos + out.size()) into out. Raises EMPDatavisor "Data
  // position/length out of data bounds" for a range beyond Size(), and
  // EReadError naming the source and the offset when the bytes cannot be had.
  virtual void ReadAt(int64_t pos, std::span<uint8_t> out) const = 0;
  // For sources held in memory: the bytes from pos on that lie together, at
  // most count of them (fewer where a block ends). Empty for sources that
  // have to be read; pos and count must lie within Size().
  virtual std::span<const uint8_t> View(int64_t /*pos*/, int64_t /*count*/) const { return {}; }
  // The open file whose offsets are this source's positions, so that copies
  // can stay inside the kernel and holes can be found; -1 when there is none.
  virtual int Descriptor() const { return -1; }
  // How errors name the source: a file name, or what the bytes are.
  virtual const std::string& Name() const = 0;
};

// Raises EMPDatavisor "Data position/length out of data bounds" unless
// [pos, pos + count) lies within [0, size).
void CheckSourceRange(int64_t pos, int64_t count, int64_t size);

// Raises EReadError "Cannot read NAME at offset POS.\n(REASON.)".
[[noreturn]] void ThrowSourceReadError(const std::string& name, int64_t pos, const std::string& reason);

// The medium itself failed (EIO): a damaged sector, as opposed to a source
// that shrank or went away. Readers in sectors get past it (SectorSource).
class EMediumError : public EReadError {
 public:
  using EReadError::EReadError;
};

// The reason given when a source ends before the size it had when opened.
inline constexpr const char* kSourceShrankReason = "It has become shorter since it was opened";

}  // namespace engine
