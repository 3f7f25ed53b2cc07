#include "editor/core/HashJob.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>

#include "sysdata/core/CRC.h"

namespace editor {

void HashJob::Start(const engine::DocumentBytes& bytes, int64_t from, int64_t count) {
  bytes_ = &bytes;
  from_ = from;
  size_ = count;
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
    bytes_->ForEachChunk(from_ + done_, from_ + done_ + count, [this](const uint8_t* data, size_t size) {
      crc_ = sysdata::Crc32Add(crc_, data, size);
      sysdata::Md5Add(md5_, data, size);
      return true;
    });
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

HashTexts ComputeHashes(const engine::DocumentBytes& bytes, int64_t from, int64_t count) {
  HashJob job;
  job.Start(bytes, from, count);
  job.Step(count);
  return job.Result();
}

}  // namespace editor
