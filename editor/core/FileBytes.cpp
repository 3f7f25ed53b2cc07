/*
 * Loads a whole file into one byte vector, checking that it can be opened and that it is small
 * enough for a memory document.
 */
#include "editor/core/FileBytes.h"

#include "engine/core/DocumentBuffer.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/FileStream.h"

namespace editor {

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  const engine::FileProbe probe = engine::ProbeFile(path);
  // The probe runs first, so a missing or unreadable file raises the open error with the system's
  // text before a stream is opened.
  if (!probe.ok) engine::ThrowOpenError(path, engine::SystemErrorText(probe.error));
  engine::FileStream file = engine::FileStream::OpenForReading(path);
  const int64_t size = file.Size();
  // An oversized file raises before any buffer is allocated.
  if (size > engine::MemoryStream::kMaxSize) throw engine::EMPDatavisor(engine::TooLargeText(size));
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  file.ReadBuffer(bytes.data(), size);
  return bytes;
}

}  // namespace editor
