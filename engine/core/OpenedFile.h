#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "engine/core/ByteSource.h"
#include "engine/core/DiskChange.h"
#include "engine/core/FileSource.h"
#include "engine/core/WriteTarget.h"

namespace engine {

// Why a document that still reads bytes from its file refuses to save them.
inline constexpr const char* kChangedOnDiskMessage =
    "%s was changed on disk by another program since it was opened. Reload it before saving.";

// The file a document was opened from, as the source its pieces read. It
// remembers what the file looked like then (identity, size, modification
// time), so a change made by another program is found before it could mix
// into what the document shows or saves.
//
// When the file itself is about to be rewritten in place, the source moves
// to a copy with the same bytes (MoveTo), and the pieces read on unchanged.
class OpenedFile final : public ByteSource {
 public:
  explicit OpenedFile(std::shared_ptr<FileSource> file);

  int64_t Size() const override { return size_; }
  void ReadAt(int64_t pos, std::span<uint8_t> out) const override;
  int Descriptor() const override;
  const std::string& Name() const override { return name_; }

  // The file the pieces were read from at first.
  const FileIdentity& Identity() const { return identity_; }
  // Whether the bytes that the source reads are still those it was opened
  // with: the same size and modification time of the file now read.
  bool Unchanged() const;
  // What another program did to the file and to its name since it was
  // opened. Nothing, once the source reads a copy of ours.
  DiskChange Change() const;
  // Reads come from now on from copy, which holds the same bytes.
  void MoveTo(std::shared_ptr<FileSource> copy);

 private:
  std::shared_ptr<FileSource> Current() const;

  mutable std::mutex mutex_;
  std::shared_ptr<FileSource> file_;
  std::string name_;
  int64_t size_;
  FileIdentity identity_;
  timespec modified_{};
};

}  // namespace engine
