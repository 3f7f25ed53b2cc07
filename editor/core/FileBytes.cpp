#include "FileBytes.h"

#include "DocumentBuffer.h"
#include "EngineErrors.h"
#include "FileStream.h"

namespace editor {

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  const engine::FileProbe probe = engine::ProbeFile(path);
  if (!probe.ok) engine::ThrowOpenError(path, engine::SystemErrorText(probe.error));
  engine::TFileStream file = engine::TFileStream::OpenForReading(path);
  const int64_t size = file.Size();
  if (size > engine::TMPHMemoryStream::kMaxSize) throw engine::EMPDatavisor(engine::TooLargeText(size));
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  file.ReadBuffer(bytes.data(), size);
  return bytes;
}

}  // namespace editor
