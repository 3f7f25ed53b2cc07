/*
 * Turns Read and Write, which may move fewer bytes, into calls that move all bytes or raise,
 * adding the system's error text when LastError has one.
 */
#include "engine/core/ByteStream.h"

#include "engine/core/EngineErrors.h"

namespace engine {

namespace {
std::string WithReason(const char* text, int error) {
  return error ? std::string(text) + " (" + SystemErrorText(error) + ")" : std::string(text);
}
}  // namespace

void ByteStream::ReadBuffer(void* buffer, int64_t count) {
  // A count of zero or less never raises; a short read raises even when LastError is 0, then with
  // the bare text.
  if (count > 0 && Read(buffer, count) != count) throw EReadError(WithReason("Stream read error", LastError()));
}

void ByteStream::WriteBuffer(const void* buffer, int64_t count) {
  if (count > 0 && Write(buffer, count) != count) throw EWriteError(WithReason("Stream write error", LastError()));
}

}  // namespace engine
