#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/core/ByteSource.h"

namespace engine {

// A regular file or block device read with pread at any offset. It is never
// mapped: a mapped file that another program truncates kills the reader with
// SIGBUS, where pread merely comes back short and can be reported.
//
// The size is taken once, when the source is made: the document shows the
// file as it was then, and a read that finds it shorter is an error, never
// silently fewer bytes. Reads may come from several threads at once.
class FileSource final : public ByteSource {
 public:
  // Opens path read-only (without waiting on devices or FIFOs); raises
  // EFOpenError "Cannot open PATH.\n(REASON.)" when it cannot be opened or
  // is neither a regular file nor a block device.
  static std::shared_ptr<FileSource> Open(const std::string& path);

  // Takes over fd, an open regular file or block device, which is closed
  // with this source (also when this raises EFOpenError as Open does).
  FileSource(int fd, std::string name);
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  int64_t Size() const override { return size_; }
  void ReadAt(int64_t pos, std::span<uint8_t> out) const override;
  int Descriptor() const override { return fd_; }
  const std::string& Name() const override { return name_; }

 private:
  int fd_;
  std::string name_;
  int64_t size_ = 0;
};

}  // namespace engine
