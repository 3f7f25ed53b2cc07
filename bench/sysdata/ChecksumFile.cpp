// dv_checksum_file MODE FILE: hashes FILE in 1 MiB reads and prints the
// result and the seconds spent. MODE is md5, crc32 or zlib-crc32 (the
// reference). Used by compare_checksums.sh.
#include "core/CRC.h"
#include "core/MD5.h"

#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s md5|crc32|zlib-crc32 FILE\n", argv[0]);
    return 2;
  }
  const std::string mode = argv[1];
  const int fd = open(argv[2], O_RDONLY);
  if (fd < 0) {
    std::perror(argv[2]);
    return 1;
  }
  std::vector<unsigned char> buffer(1 << 20);
  const auto start = std::chrono::steady_clock::now();
  sysdata::Md5Context md5;
  sysdata::Md5Start(md5);
  uint32_t crc = 0xFFFFFFFFu;
  uLong zcrc = crc32_z(0, nullptr, 0);
  for (;;) {
    const ssize_t got = read(fd, buffer.data(), buffer.size());
    if (got < 0) {
      std::perror("read");
      return 1;
    }
    if (got == 0) break;
    const auto n = static_cast<size_t>(got);
    if (mode == "md5") sysdata::Md5Add(md5, buffer.data(), n);
    else if (mode == "crc32") crc = sysdata::Crc32Add(crc, buffer.data(), n);
    else zcrc = crc32_z(zcrc, buffer.data(), n);
  }
  close(fd);
  std::string result;
  if (mode == "md5") result = sysdata::Md5Finish(md5);
  else {
    char text[9];
    std::snprintf(text, sizeof text, "%8.8x", mode == "crc32" ? ~crc : static_cast<uint32_t>(zcrc));
    result = text;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s %.4f\n", result.c_str(), seconds);
  return 0;
}
