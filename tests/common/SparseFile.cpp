/*
 * Builds the file by setting its length with ftruncate and then writing each marker byte in place.
 * Any failing step deletes the file again.
 */
#include "tests/common/SparseFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testutil {

bool MakeSparseFile(const std::filesystem::path& file, int64_t size, const std::map<int64_t, uint8_t>& markers) {
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool made = ::ftruncate(fd, size) == 0;
  for (const auto& [at, value] : markers) made = made && ::pwrite(fd, &value, 1, at) == 1;
  struct stat st {};
  // st_blocks counts 512-byte units, so 64 MiB or more allocated means the holes were filled.
  made = made && ::fstat(fd, &st) == 0 && st.st_blocks * 512 < (int64_t{64} << 20);
  ::close(fd);
  if (!made) std::filesystem::remove(file);
  return made;
}

}  // namespace testutil
