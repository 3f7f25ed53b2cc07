#include "engine/core/OutsideFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/core/EngineErrors.h"
#include "engine/core/FileKind.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/ScopedDescriptor.h"

namespace engine {

namespace {

[[noreturn]] void ThrowNotRegular(const std::string& name, unsigned mode) {
  ThrowOpenError(name, "It is " + FileKindText(mode) + ", not a regular file");
}

}  // namespace

std::string NonRegularFileKind(const std::string& name) {
  struct stat st {};
  if (name.empty() || ::stat(name.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
  return FileKindText(st.st_mode);
}

void CheckRegularFile(const std::string& name) {
  struct stat st {};
  if (!name.empty() && ::stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) ThrowNotRegular(name, st.st_mode);
}

void CheckFileOrDisk(const std::string& name) {
  struct stat st {};
  if (!name.empty() && ::stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISBLK(st.st_mode)) {
    ThrowNotRegular(name, st.st_mode);
  }
}

std::optional<std::vector<uint8_t>> ReadOutsideFile(const std::string& name, const LargeFileDecision& askLarge,
                                                    int64_t askAbove) {
  // Devices are not even opened when the name already shows one: opening some
  // (a tape, a watchdog) acts on the device.
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) ThrowOpenError(name, SystemErrorText(errno));
  if (!S_ISREG(st.st_mode)) ThrowNotRegular(name, st.st_mode);
  // The name may lead elsewhere by the time it is opened: the descriptor decides.
  const ScopedDescriptor file(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) ThrowOpenError(name, SystemErrorText(errno));
  if (::fstat(file.get(), &st) != 0) ThrowOpenError(name, SystemErrorText(errno));
  if (!S_ISREG(st.st_mode)) ThrowNotRegular(name, st.st_mode);

  const int64_t size = st.st_size;
  if (size > MemoryStream::kMaxSize) ThrowOpenError(name, TooLargeText(size));
  if (size > askAbove) {
    if (!askLarge) {
      ThrowOpenError(name, "It is " + std::to_string(size) + " bytes long, more than the " + std::to_string(askAbove) +
                               " bytes read without asking");
    }
    if (!askLarge(name, size)) return std::nullopt;
  }
  // No more than the size that was checked, even if the file grows meanwhile.
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(file.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowOpenError(name, SystemErrorText(errno));
    }
    if (n == 0) break;  // it shrank
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

}  // namespace engine
