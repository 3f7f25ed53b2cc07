#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace txdview {

// Random-access reading of a dictionary. Bytes past the end read as 0: the
// format is walked positionally and a short file must never leave
// uninitialised memory behind.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual uint64_t Size() const = 0;
  // Copies up to count bytes from offset into out; returns how many came from
  // the file. The rest of out is zero-filled.
  virtual size_t Read(uint64_t offset, uint8_t* out, size_t count) = 0;

  uint8_t ReadByte(uint64_t offset);
  uint32_t ReadU32(uint64_t offset);
  uint16_t ReadU16(uint64_t offset);
};

class MemorySource : public ByteSource {
 public:
  MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  explicit MemorySource(const std::vector<uint8_t>& bytes) : data_(bytes.data()), size_(bytes.size()) {}
  uint64_t Size() const override { return size_; }
  size_t Read(uint64_t offset, uint8_t* out, size_t count) override;

 private:
  const uint8_t* data_;
  size_t size_;
};

// A read-only file with a small read-ahead window, so the byte-wise name
// scans do not cost one system call per byte.
class FileSource : public ByteSource {
 public:
  // path is in the file system's bytes. Only regular files are opened; a
  // named pipe, device or folder gives EFOpenError at once, as does a file
  // that cannot be opened.
  explicit FileSource(const std::string& path);
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  uint64_t Size() const override { return size_; }
  size_t Read(uint64_t offset, uint8_t* out, size_t count) override;

 private:
  size_t ReadDirect(uint64_t offset, uint8_t* out, size_t count);

  int fd_ = -1;
  uint64_t size_ = 0;
  std::vector<uint8_t> window_;
  uint64_t windowStart_ = 0;
  size_t windowLength_ = 0;
};

}  // namespace txdview
