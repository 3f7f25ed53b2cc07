/*
 * Holds the range check and the read-error message shared by byte sources.
 */
#include "engine/core/ByteSource.h"

#include "engine/core/EngineErrors.h"

namespace engine {

void CheckSourceRange(int64_t pos, int64_t count, int64_t size) {
  // Comparing against size - pos keeps pos + count from overflowing; pos == size with count 0
  // passes.
  if (pos < 0 || count < 0 || count > size - pos) throw EMPDatavisor(kOutOfBoundsMessage);
}

void ThrowSourceReadError(const std::string& name, int64_t pos, const std::string& reason) {
  throw EReadError(FormatMessage("Cannot read %s at offset %s.\n(%s.)", {name, std::to_string(pos), reason}));
}

}  // namespace engine
