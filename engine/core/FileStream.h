#pragma once

#include <string>

#include "engine/core/ByteStream.h"

namespace engine {

// A stream over an open file descriptor. It owns the descriptor.
class FileStream : public ByteStream {
 public:
  // Opens an existing file for reading; raises EFOpenError on failure.
  static FileStream OpenForReading(const std::string& name);

  explicit FileStream(int fd, std::string name);
  FileStream(FileStream&& other) noexcept;
  FileStream& operator=(FileStream&&) = delete;
  ~FileStream() override;

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  int64_t Size() const override;
  // Known for regular files of ordinary file systems that report a size.
  bool SizeKnown() const override;
  void SetSize(int64_t size) override;

  int Handle() const { return fd_; }
  const std::string& Name() const { return name_; }
  int LastError() const override { return lastError_; }
  // Closes now and reports a failing close (delayed write errors) as EWriteError.
  void Close();

 private:
  int fd_;
  std::string name_;
  int lastError_ = 0;
};

// Copies the first count bytes of the file open as in to the start of the file
// open as out (inside the kernel where it can), leaving both offsets alone;
// returns false with errno set when a read or write fails or the source is short.
bool CopyFileBytes(int in, int out, int64_t count);

}  // namespace engine
