// dv_checksum_file MODE FILE: hashes FILE in 1 MiB reads and prints the
// result and the seconds spent, reading included, as md5sum does. MODE is
// md5, crc32 or zlib-crc32 (the reference). MODE crc-in-memory loads the
// file first and times our CRC-32 and zlib's on the same buffer, best of
// three each, since the editor hashes bytes already in memory.
// Used by compare_checksums.sh.
#include "sysdata/core/CRC.h"
#include "sysdata/core/MD5.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

int CompareInMemory(const char* path) {
  std::vector<unsigned char> data;
  {
    const int fd = open(path, O_RDONLY);
    if (fd < 0) {
      std::perror(path);
      return 1;
    }
    data.resize(static_cast<size_t>(lseek(fd, 0, SEEK_END)));
    size_t done = 0;
    while (done < data.size()) {
      const ssize_t got = pread(fd, data.data() + done, data.size() - done, static_cast<off_t>(done));
      if (got <= 0) {
        std::perror("read");
        return 1;
      }
      done += static_cast<size_t>(got);
    }
    close(fd);
  }
  auto best = [&](auto&& run) {
    double fastest = 1e9;
    uint32_t value = 0;
    for (int i = 0; i < 3; ++i) {
      const auto start = std::chrono::steady_clock::now();
      value = run();
      fastest = std::min(fastest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return std::make_pair(value, fastest);
  };
  const auto ours = best([&] { return ~sysdata::Crc32Add(0xFFFFFFFFu, data.data(), data.size()); });
  const auto zlib = best([&] { return static_cast<uint32_t>(crc32_z(0, data.data(), data.size())); });
  std::printf("%8.8x %.4f %8.8x %.4f\n", ours.first, ours.second, zlib.first, zlib.second);
  return ours.first == zlib.first ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s md5|crc32|zlib-crc32 FILE\n", argv[0]);
    return 2;
  }
  const std::string mode = argv[1];
  if (mode == "crc-in-memory") return CompareInMemory(argv[2]);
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
