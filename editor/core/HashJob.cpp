#include "editor/core/HashJob.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>

#include "sysdata/core/CRC.h"

namespace editor {

void HashJob::Start(const uint8_t* data, int64_t size) {
  data_ = data;
  size_ = size;
  done_ = 0;
  crc_ = 0xFFFFFFFFu;
  sysdata::Md5Start(md5_);
  running_ = true;
  finished_ = false;
}

bool HashJob::Step(int64_t maxBytes) {
  if (!running_) return finished_;
  const int64_t count = std::min(maxBytes, size_ - done_);
  if (count > 0) {
    crc_ = sysdata::Crc32Add(crc_, data_ + done_, static_cast<size_t>(count));
    sysdata::Md5Add(md5_, data_ + done_, static_cast<size_t>(count));
    done_ += count;
  }
  if (done_ < size_) return false;
  char crc[16];
  std::snprintf(crc, sizeof crc, "%8.8" PRIX32, ~crc_);
  result_.crc = crc;
  result_.md5 = sysdata::Md5Finish(md5_);
  std::transform(result_.md5.begin(), result_.md5.end(), result_.md5.begin(),
                 [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
  running_ = false;
  finished_ = true;
  return true;
}

HashTexts ComputeHashes(const uint8_t* data, int64_t size) {
  HashJob job;
  job.Start(data, size);
  job.Step(size);
  return job.Result();
}

}  // namespace editor
