#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace engine {

// Read access to a document's bytes, handed out as they are stored: in
// pieces of any size, which need not lie next to each other in memory.
// Everything that reads a document (find, scans, checksums, compare, copy,
// print) goes through this; nothing assumes one contiguous block.
class DocumentBytes {
 public:
  // Gets one stored piece; the pointer is valid only during the call. Returns
  // false to stop the walk.
  using ChunkFn = std::function<bool(const uint8_t* data, size_t size)>;

  virtual ~DocumentBytes() = default;

  virtual int64_t Size() const = 0;
  // Hands [from, to) to fn piece by piece, in order; from and to are clamped
  // to the data. Returns false when fn stopped the walk.
  virtual bool ForEachChunk(int64_t from, int64_t to, const ChunkFn& fn) const = 0;

  // Copies [pos, pos + out.size()) into out; raises EMPDatavisor "Data
  // position/length out of data bounds" when that range is not all data.
  void Read(int64_t pos, std::span<uint8_t> out) const;
  std::vector<uint8_t> ReadRange(int64_t pos, int64_t count) const;
  uint8_t ByteAt(int64_t pos) const;
};

// Bytes held by someone else in one block: small buffers and tests.
class MemoryBytes final : public DocumentBytes {
 public:
  MemoryBytes(const uint8_t* data, int64_t size) : data_(data), size_(size < 0 ? 0 : size) {}
  explicit MemoryBytes(std::span<const uint8_t> bytes)
      : data_(bytes.data()), size_(static_cast<int64_t>(bytes.size())) {}

  int64_t Size() const override { return size_; }
  bool ForEachChunk(int64_t from, int64_t to, const ChunkFn& fn) const override;

 private:
  const uint8_t* data_;
  int64_t size_;
};

}  // namespace engine
