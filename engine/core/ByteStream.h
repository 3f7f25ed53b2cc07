#pragma once

#include <cstdint>

namespace engine {

enum class SeekOrigin { Begin, Current, End };

// A byte stream with a size and a position, as used by load and save.
class ByteStream {
 public:
  virtual ~ByteStream() = default;

  // Transfers at most count bytes; returns how many moved.
  virtual int64_t Read(void* buffer, int64_t count) = 0;
  virtual int64_t Write(const void* buffer, int64_t count) = 0;
  virtual int64_t Seek(int64_t offset, SeekOrigin origin) = 0;
  virtual int64_t Size() const = 0;
  // Whether Size() tells how many bytes there are to read. Files of /proc and
  // /sys report 0 or a page size whatever they hold; such a stream is read
  // until its end instead.
  virtual bool SizeKnown() const { return true; }
  virtual void SetSize(int64_t size) = 0;

  // Writes the next count bytes into dest its own way (without a bounce
  // buffer) and returns true, or returns false for the caller to copy them.
  virtual bool CopyTo(ByteStream& /*dest*/, int64_t /*count*/) { return false; }

  // errno of the last failed transfer, 0 when there is none to tell.
  virtual int LastError() const { return 0; }

  int64_t Position() { return Seek(0, SeekOrigin::Current); }
  void SetPosition(int64_t position) { Seek(position, SeekOrigin::Begin); }

  // Transfer exactly count bytes or raise EReadError / EWriteError.
  void ReadBuffer(void* buffer, int64_t count);
  void WriteBuffer(const void* buffer, int64_t count);
};

}  // namespace engine
