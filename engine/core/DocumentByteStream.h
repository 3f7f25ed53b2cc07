#pragma once

#include <cstdint>

#include "engine/core/ByteStream.h"
#include "engine/core/DocumentBytes.h"

namespace engine {

// A document's bytes read as a stream, so that saving copies them with the
// same progress and cancel as any other copy. Read-only.
class DocumentByteStream final : public ByteStream {
 public:
  explicit DocumentByteStream(const DocumentBytes& bytes) : bytes_(bytes) {}

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  int64_t Size() const override { return bytes_.Size(); }
  void SetSize(int64_t size) override;
  // Hands the next count bytes to dest as they are stored, without a bounce buffer.
  bool CopyTo(ByteStream& dest, int64_t count) override;

 private:
  const DocumentBytes& bytes_;
  int64_t position_ = 0;
};

}  // namespace engine
