#pragma once

#include <string>

#include "sysdata/core/ByteSource.h"

namespace sysdata {

// A file or device read with pread. It owns its descriptor.
class FileSource : public ByteSource {
 public:
  // Raises ESourceError "Cannot read PATH: REASON", as a failed read does:
  // to the user both mean the data cannot be had.
  static std::unique_ptr<FileSource> Open(const std::string& path);
  // An opener for path, for readers that open their source per read.
  static SourceOpener Opener(const std::string& path);

  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  // Raises ESourceError "Cannot read PATH: REASON".
  size_t ReadAt(uint64_t offset, void* buffer, size_t count) override;
  const std::string& Name() const override { return path_; }
  // Bytes up to the end, for block devices too (whose file size says 0).
  // Raises ESourceError "Cannot read PATH: REASON".
  uint64_t Size() const;

 private:
  FileSource(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

  int fd_;
  std::string path_;
};

// Reads a whole file through FileSource, at most limit bytes; raises
// ESourceError, also when the file holds more than limit bytes.
std::string ReadWholeFile(const std::string& path, size_t limit);

}  // namespace sysdata
