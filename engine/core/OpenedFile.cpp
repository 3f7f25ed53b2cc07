/*
 * Wraps the FileSource a document reads from behind a mutex. MoveTo can then swap it for a copy
 * while each reader keeps the shared_ptr it took. The name, size, identity and modification time
 * are captured once in the constructor. Unchanged and Change compare them against fstat of
 * whichever file is current, and Change also checks stat of the name.
 */
#include "engine/core/OpenedFile.h"

#include <sys/stat.h>

#include <utility>

#include "engine/core/EngineErrors.h"

namespace engine {

namespace {

timespec ModifiedTime(int fd) {
  struct stat st {};
  // A failed fstat yields a zero time, which later comparisons then treat as the recorded time.
  if (::fstat(fd, &st) != 0) return {};
  return st.st_mtim;
}

}  // namespace

OpenedFile::OpenedFile(std::shared_ptr<FileSource> file)
    : file_(std::move(file)),
      name_(file_->Name()),
      size_(file_->Size()),
      identity_(IdentityOf(file_->Descriptor())),
      modified_(ModifiedTime(file_->Descriptor())) {}

std::shared_ptr<FileSource> OpenedFile::Current() const {
  std::lock_guard lock(mutex_);
  // Returning a copy of the shared_ptr keeps the file open for the caller even if MoveTo replaces
  // it meanwhile.
  return file_;
}

void OpenedFile::ReadAt(int64_t pos, std::span<uint8_t> out) const { Current()->ReadAt(pos, out); }

int OpenedFile::Descriptor() const { return Current()->Descriptor(); }

bool OpenedFile::Unchanged() const {
  const std::shared_ptr<FileSource> file = Current();
  struct stat st {};
  if (::fstat(file->Descriptor(), &st) != 0) return false;
  // A block device reports no size through stat; its own size was checked when opened.
  if (S_ISREG(st.st_mode) && st.st_size != size_) return false;
  if (IdentityOf(file->Descriptor()) != identity_) return true;  // a copy of ours: nobody else writes it
  return st.st_mtim.tv_sec == modified_.tv_sec && st.st_mtim.tv_nsec == modified_.tv_nsec;
}

DiskChange OpenedFile::Change() const {
  const std::shared_ptr<FileSource> file = Current();
  DiskChange change;
  struct stat st {};
  if (::fstat(file->Descriptor(), &st) != 0) {
    change.kind = DiskChangeKind::Modified;
    return change;
  }
  // A copy of ours: nobody else writes it.
  if (st.st_dev != identity_.device || st.st_ino != identity_.inode) return change;
  change.sizeNow = st.st_size;
  change.fileModified = st.st_mtim;
  struct stat path {};
  // stat follows the name as it is now, so a removed or swapped name shows up as a failure or a
  // different inode here.
  const bool named = ::stat(name_.c_str(), &path) == 0;
  if (named) {
    change.pathDevice = path.st_dev;
    change.pathInode = path.st_ino;
    change.pathModified = path.st_mtim;
  }
  // What happened to the bytes weighs more than what happened to the name.
  if (S_ISREG(st.st_mode) && st.st_size < size_) {
    change.kind = DiskChangeKind::Truncated;
  } else if ((S_ISREG(st.st_mode) && st.st_size != size_) || st.st_mtim.tv_sec != modified_.tv_sec ||
             st.st_mtim.tv_nsec != modified_.tv_nsec) {
    change.kind = DiskChangeKind::Modified;
  } else if (!named) {
    change.kind = DiskChangeKind::Deleted;
  } else if (path.st_dev != identity_.device || path.st_ino != identity_.inode) {
    change.kind = DiskChangeKind::Replaced;
  }
  return change;
}

void OpenedFile::MoveTo(std::shared_ptr<FileSource> copy) {
  // A copy of a different size cannot hold the same bytes, so it is refused before the lock is
  // taken. Only the size is compared.
  if (!copy || copy->Size() != size_) throw EMPDatavisor(kOutOfBoundsMessage);
  std::lock_guard lock(mutex_);
  file_ = std::move(copy);
}

}  // namespace engine
