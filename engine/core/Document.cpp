#include "engine/core/Document.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <exception>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <optional>

#include "engine/core/AtomicFileWriter.h"
#include "engine/core/BackupFile.h"
#include "engine/core/CachedSource.h"
#include "engine/core/DeviceText.h"
#include "engine/core/DocumentLimits.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/FileKind.h"
#include "engine/core/FileProbe.h"
#include "engine/core/FileStream.h"
#include "engine/core/InPlaceFileWriter.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/NibbleShift.h"
#include "engine/core/OldContentCopy.h"
#include "engine/core/ScopedDescriptor.h"
#include "engine/core/SectorSource.h"
#include "engine/core/WritePieces.h"

namespace engine {

namespace {

bool FileExists(const std::string& name) {
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0;
}

FileIdentity IdentityOfPath(const std::string& name) {
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) return {};
  return {.device = st.st_dev, .inode = st.st_ino, .known = true};
}

}  // namespace

Document::Document() = default;

Document::~Document() { history_.ClearUndo(); }

// --- raw edits ---

void Document::CheckRange(int64_t pos, int64_t count) const {
  if (pos < 0 || count < 0 || pos > Size() - count) throw EMPDatavisor(kOutOfBoundsMessage);
}

void Document::Reserve(int64_t growth) const {
  if (growth > kMaxDocumentSize - Size() || growth < -Size()) throw EMPDatavisor(kOutOfBoundsMessage);
}

void Document::Write(int64_t pos, const void* src, int64_t count) {
  if (count > 0) {
    CheckRange(pos, count);
    table_.Overwrite(pos, src, count);
    ++revision_;
  }
  SetModifiedFlag(true);
  history_.NoteDataWritten();
  if (count > 0) NotifyReplaced(pos, count, count);
}

void Document::Insert(int64_t pos, const void* src, int64_t count) {
  if (pos < 0 || count < 0 || pos > Size()) throw EMPDatavisor(kOutOfBoundsMessage);
  Reserve(count);
  if (Size() == 0) marks_.Clear();
  if (src) {
    table_.Insert(pos, src, count);
  } else {
    const std::vector<uint8_t> zeros(static_cast<size_t>(count));
    table_.Insert(pos, zeros.data(), count);
  }
  marks_.Truncate(pos);
  if (src) {
    SetModifiedFlag(true);
    history_.NoteDataWritten();
  }
  ++revision_;
  NotifyReplaced(pos, 0, count);
}

void Document::Append(const void* src, int64_t count) {
  if (count < 0) throw EMPDatavisor(kOutOfBoundsMessage);
  const int64_t oldSize = Size();
  Reserve(count);
  if (oldSize == 0) marks_.Clear();
  table_.Insert(oldSize, src, count);
  marks_.Truncate(Size());
  ++revision_;
  SetModifiedFlag(true);
  history_.NoteDataWritten();
  NotifyReplaced(oldSize, 0, count);
}

void Document::Remove(int64_t pos, int64_t count) {
  CheckRange(pos, count);
  table_.Remove(pos, count);
  marks_.Truncate(pos);
  ++revision_;
  NotifyReplaced(pos, count, 0);
}

void Document::Resize(int64_t size) {
  Reserve(size - Size());
  const int64_t oldSize = Size();
  if (size < oldSize) {
    table_.Remove(size, oldSize - size);
  } else if (size > oldSize) {
    const std::vector<uint8_t> zeros(static_cast<size_t>(size - oldSize));
    table_.Insert(oldSize, zeros.data(), size - oldSize);
  }
  marks_.Truncate(size);
  ++revision_;
  const int64_t from = std::min(oldSize, size);
  NotifyReplaced(from, oldSize - from, size - from);
}

void Document::ShiftNibbles(int64_t from, bool left) {
  CheckRange(from, 0);
  const int64_t count = Size() - from;
  std::vector<uint8_t> tail = bytes_.ReadRange(from, count);
  if (left) {
    ShiftLeftByNibble(tail.data(), 0, count);
  } else {
    ShiftRightByNibble(tail.data(), 0, count);
  }
  table_.Overwrite(from, tail.data(), count);
  ++revision_;
  NotifyReplaced(from, count, count);
}

bool Document::Convert(int64_t start, int64_t end, TranslationKind to, TranslationKind from,
                       const std::function<void()>& beforeChange) {
  if (end < start || to == from || start < 0 || end >= Size()) return false;
  if (beforeChange) beforeChange();
  // Block by block: a conversion of the whole document holds one block at a time.
  constexpr int64_t kBlock = int64_t{4} << 20;
  std::vector<uint8_t> block;
  for (int64_t at = start; at <= end; at += kBlock) {
    const int64_t n = std::min(kBlock, end + 1 - at);
    block.resize(static_cast<size_t>(n));
    bytes_.Read(at, block);
    ConvertBytes(block, to, from);
    table_.Overwrite(at, block.data(), n);
  }
  ++revision_;
  SetModifiedFlag(true);
  history_.NoteDataWritten();
  NotifyReplaced(start, end - start + 1, end - start + 1);
  return true;
}

// --- state ---

bool Document::Modified() const { return modifiedFlag_ && (Size() > 0 || FileExists(fileName_)); }

void Document::SetModifiedFlag(bool value) {
  if (value == modifiedFlag_) return;
  modifiedFlag_ = value;
  NotifyState();
}

// --- files ---

void Document::Empty() {
  table_ = PieceTable();
  opened_.reset();
  keptChange_ = {};
  // What comes next is no device unless OpenDevice says so.
  if (sectorSize_ > 0) {
    sectorSize_ = 0;
    readOnly_ = false;
    noSizeChange_ = false;
  }
  unreadable_.reset();
}

void Document::SetReadOnly(bool value) {
  if (value == readOnly_) return;
  readOnly_ = value;
  NotifyState();
}

void Document::TakeProperties(const Document& other) {
  createBackup_ = other.createBackup_;
  backupExtension_ = other.backupExtension_;
  maxUndo_ = other.maxUndo_;
  readOnly_ = other.readOnly_;
  noSizeChange_ = other.noSizeChange_;
}

void Document::NewDocument(const std::string& name) {
  Empty();
  fileName_ = name.empty() ? "Untitled" : name;
  history_.ClearUndo();
  marks_.Clear();
  modifiedFlag_ = false;
  fileIsReadOnly_ = true;
  loadedIdentity_ = {};
  ++revision_;
  NotifyReset();
  NotifyState();
}

void Document::LoadFromFile(const std::string& name, const ProgressEvent& onProgress) {
  struct stat named {};
  if (::stat(name.c_str(), &named) == 0 && S_ISBLK(named.st_mode)) {
    OpenDevice(name, onProgress);
    return;
  }
  const FileProbe probe = ProbeFile(name);
  fileIsReadOnly_ = probe.readOnly;
  if (!probe.ok) ThrowOpenError(name, SystemErrorText(probe.error));

  FileStream file = FileStream::OpenForReading(name);
  // The descriptor decides: the name may lead elsewhere since it was probed.
  struct stat opened {};
  if (::fstat(file.Handle(), &opened) != 0 || !S_ISREG(opened.st_mode)) {
    ThrowOpenError(name, "It is " + FileKindText(opened.st_mode) + ", not a regular file");
  }
  processingName_ = name;
  try {
    // Kernel files tell no true size: they are read whole, to their end.
    if (file.SizeKnown() && opened.st_size > 0) {
      OpenLazily(file.Handle(), name, onProgress);
    } else {
      LoadFromStream(file, onProgress);
    }
  } catch (...) {
    processingName_.clear();
    loadedIdentity_ = {};
    throw;
  }
  processingName_.clear();
  fileName_ = name;
  loadedIdentity_ = IdentityOf(file.Handle());
  NotifyState();
}

void Document::ReplaceContent(const std::function<void()>& fill) {
  // Views see an empty document while the new content comes.
  const int64_t oldSize = Size();
  Empty();
  ++revision_;
  NotifyReplaced(0, oldSize, 0);
  std::exception_ptr error;
  {
    BusyScope busy(*this);
    try {
      fill();
    } catch (...) {
      error = std::current_exception();
      Empty();
    }
  }
  if (!history_.GroupOpen() || error) history_.ClearUndo();
  marks_.Clear();
  modifiedFlag_ = false;
  ++revision_;
  NotifyReset();
  NotifyState();
  if (error) std::rethrow_exception(error);
}

void Document::OpenDevice(const std::string& name, const ProgressEvent& /*onProgress*/) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int error = errno;
    if (error == EACCES || error == EPERM) throw EFOpenError(DeviceAccessText(name));
    ThrowOpenError(name, SystemErrorText(error));
  }
  // The source owns the descriptor from here on, also when it refuses it.
  auto opened = std::make_shared<OpenedFile>(std::make_shared<FileSource>(fd, name));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISBLK(st.st_mode)) {
    ThrowOpenError(name, "It is " + FileKindText(st.st_mode) + ", not a block device");
  }
  int sectorSize = 0;
  if (::ioctl(fd, BLKSSZGET, &sectorSize) != 0 || sectorSize <= 0) sectorSize = 512;
  // Nothing is read: opening takes no time, whatever the size.
  OpenSectors(opened, name, sectorSize);
  opened_ = std::move(opened);
  loadedIdentity_ = IdentityOf(fd);
}

void Document::OpenSectors(std::shared_ptr<const ByteSource> disk, const std::string& name, int64_t sectorSize) {
  processingName_ = name;
  try {
    ReplaceContent([&] {
      unreadable_ = std::make_shared<UnreadableSectors>(sectorSize);
      table_ = PieceTable::FromSource(
          std::make_shared<CachedSource>(std::make_shared<SectorSource>(std::move(disk), unreadable_)));
    });
  } catch (...) {
    processingName_.clear();
    loadedIdentity_ = {};
    throw;
  }
  processingName_.clear();
  fileName_ = name;
  loadedIdentity_ = {};
  sectorSize_ = sectorSize;
  // Nothing is written to a disk by accident: typing waits for Allow Writing.
  readOnly_ = true;
  noSizeChange_ = true;
  fileIsReadOnly_ = false;
  NotifyState();
}

bool Document::IsUnreadable(int64_t pos) const { return unreadable_ && unreadable_->Contains(pos); }

int64_t Document::UnreadableCount() const { return unreadable_ ? unreadable_->Count() : 0; }

int64_t Document::UnreadableIn(int64_t from, int64_t to) const {
  return unreadable_ ? unreadable_->CountIn(from, to) : 0;
}

std::vector<SectorRun> Document::ChangedSectorRuns() const {
  if (!IsDevice() || !opened_) return {};
  return SectorsToWrite(table_.Snapshot(), false);
}

std::vector<SectorRun> Document::SectorsToWrite(const PieceSnapshot& snapshot, bool refuseUnknown) const {
  const int deviceFd = opened_->Descriptor();
  const std::vector<SectorRun> runs = ChangedSectors(snapshot.Pieces(), deviceFd, Size(), sectorSize_);
  // A sector whose old bytes could not be read is written only when all of
  // it is new: its other bytes are stand-ins, not the disk's.
  for (const SectorRun& run : runs) {
    for (const int64_t sector : unreadable_->In(run.start, run.end)) {
      const int64_t start = sector * sectorSize_;
      bool whole = true;
      snapshot.Pieces().ForEachPiece(start, std::min(Size(), start + sectorSize_), [&](const Piece& piece, int64_t at) {
        whole = !(piece.source->Descriptor() == deviceFd && piece.offset == at);
        return whole;
      });
      if (!whole && refuseUnknown) {
        throw EMPDatavisor(FormatMessage(kUnreadableSectorMessage, {std::to_string(sector), fileName_}));
      }
    }
  }
  return runs;
}

void Document::SaveOldSectors(const std::string& file) const {
  if (!IsDevice() || !opened_) return;
  SaveSectors(opened_->Descriptor(), fileName_, Size(), ChangedSectorRuns(), file);
}

void Document::SaveToDevice(bool markSaved, const ProgressEvent& onProgress) {
  if (readOnly_) throw EMPDatavisor(FormatMessage(kDeviceWritingNotAllowedMessage, {fileName_}));
  if (!opened_) throw EMPDatavisor(FormatMessage(kDeviceWritingNotAllowedMessage, {fileName_}));
  // Another program wrote to the disk: the user decides first, as for files.
  CheckChangeDecided();
  const PieceSnapshot snapshot = table_.Snapshot();
  const std::vector<SectorRun> runs = SectorsToWrite(snapshot, true);
  if (!runs.empty()) {
    // Exclusive: the kernel refuses while a file system on the device is mounted.
    const int fd = ::open(fileName_.c_str(), O_RDWR | O_EXCL | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
      const int error = errno;
      if (error == EACCES || error == EPERM) throw EFCreateError(DeviceAccessText(fileName_));
      if (error == EBUSY) throw EFCreateError(FormatMessage(kDeviceBusyMessage, {fileName_}));
      throw EFCreateError(FormatMessage("Cannot open %s for writing.\n(%s.)", {fileName_, SystemErrorText(error)}));
    }
    const ScopedDescriptor own(fd);
    if (!(IdentityOf(fd) == loadedIdentity_)) throw EFCreateError(ReplacedOnDiskText(fileName_));
    BusyScope busy(*this);
    processingName_ = fileName_;
    try {
      WriteSectors(snapshot, runs, fd, fileName_, sectorSize_, onProgress);
    } catch (...) {
      processingName_.clear();
      throw;
    }
    processingName_.clear();
  }
  if (!markSaved) return;
  marks_.Clear();
  modifiedFlag_ = false;
  keptChange_ = {};
  history_.ClearUndo();
  // The device holds the document's bytes now: read them from it anew, and
  // take its state after our own write as the one to compare with.
  try {
    auto reopened = std::make_shared<OpenedFile>(FileSource::Open(fileName_));
    if (reopened->Identity() == opened_->Identity()) opened_ = std::move(reopened);
  } catch (const std::exception&) {
  }
  unreadable_ = std::make_shared<UnreadableSectors>(sectorSize_);
  table_ = PieceTable::FromSource(std::make_shared<CachedSource>(std::make_shared<SectorSource>(opened_, unreadable_)));
  NotifyState();
}

void Document::OpenLazily(int fd, const std::string& name, const ProgressEvent& onProgress) {
  ReplaceContent([&] {
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) ThrowOpenError(name, SystemErrorText(errno));
    auto opened = std::make_shared<OpenedFile>(std::make_shared<FileSource>(own, name));
    PieceTable table = PieceTable::FromSource(std::make_shared<CachedSource>(opened));
    // Nothing is read: the load is done at once.
    if (onProgress) {
      bool cancel = false;
      onProgress(ProgressKind::Load, name, 100, cancel);
      if (cancel) throw EOperationCancelled();
    }
    table_ = std::move(table);
    opened_ = std::move(opened);
  });
}

void Document::LoadFromStream(ByteStream& stream, const ProgressEvent& onProgress) {
  const bool sized = stream.SizeKnown();
  const int64_t size = sized ? stream.Size() : 0;
  // Read whole into memory: refused before anything changes when it cannot be.
  if (size > MemoryStream::kMaxSize) throw EMPDatavisor(TooLargeText(size));
  ReplaceContent([&] {
    const std::string& name = processingName_.empty() ? fileName_ : processingName_;
    MemoryStream read;
    stream.SetPosition(0);
    if (sized) {
      read.SetSize(size);
      CopyWithProgress(stream, read, size, ProgressKind::Load, name, onProgress);
    } else {
      CopyToEndWithProgress(stream, read, ProgressKind::Load, name, onProgress);
    }
    std::vector<uint8_t> bytes(read.Memory(), read.Memory() + read.Size());
    read.SetSize(0);
    table_ = PieceTable::FromMemory(std::move(bytes), name);
  });
}

void Document::CheckOverwrite() const {
  if (fileIsReadOnly_) throw EFOpenError(FormatMessage("Cannot save readonly file %s.", {fileName_}));
}

std::string Document::MakeBackup(const std::string& file, bool copy, bool evenUnmodified) {
  if (!createBackup_ || backupExtension_.empty() || (!evenUnmodified && !Modified()) || !FileExists(file)) return {};
  const std::string name = BackupNameFor(file, backupExtension_);
  BackUpFile(file, name, copy ? BackupMethod::Copy : BackupMethod::LinkOrCopy);
  return name;
}

bool Document::ReadsOpenedFile() const {
  if (!opened_) return false;
  bool reads = false;
  table_.Snapshot().Pieces().ForEachPiece(0, Size(), [&](const Piece& piece, int64_t) {
    reads = piece.source->Descriptor() == opened_->Descriptor();
    return !reads;
  });
  return reads;
}

void Document::CheckOpenedFileUnchanged() const {
  if (!opened_ || opened_->Unchanged() || !ReadsOpenedFile()) return;
  const DiskChange change = opened_->Change();
  if (change.kind == DiskChangeKind::Truncated) {
    // Name the document bytes whose pieces read beyond the file's new end.
    int64_t first = -1;
    int64_t last = -1;
    const int fd = opened_->Descriptor();
    table_.Snapshot().Pieces().ForEachPiece(0, Size(), [&](const Piece& piece, int64_t pos) {
      if (piece.source->Descriptor() == fd && piece.offset + piece.length > change.sizeNow) {
        if (first < 0) first = pos + std::max<int64_t>(0, change.sizeNow - piece.offset);
        last = pos + piece.length - 1;
      }
      return true;
    });
    if (first >= 0) throw EMPDatavisor(LostRangeText(opened_->Name(), first, last));
  }
  throw EMPDatavisor(FormatMessage(kChangedOnDiskMessage, {opened_->Name()}));
}

DiskChange Document::ChangeOnDisk() const { return opened_ ? opened_->Change() : DiskChange{}; }

void Document::KeepDespite(const DiskChange& change) {
  keptChange_ = change;
  // Saving under the name then writes over whatever took it, or makes it anew.
  if (change.kind == DiskChangeKind::Replaced) {
    loadedIdentity_ = {.device = change.pathDevice, .inode = change.pathInode, .known = true};
  } else if (change.kind == DiskChangeKind::Deleted) {
    loadedIdentity_ = {};
  }
}

void Document::CheckChangeDecided() const {
  const DiskChange change = ChangeOnDisk();
  // A file replaced under the name is refused by the writer, which says so.
  if (change.kind != DiskChangeKind::None && change.kind != DiskChangeKind::Replaced && !(change == keptChange_)) {
    throw EMPDatavisor(UndecidedChangeText(fileName_));
  }
}

void Document::MoveOffFile(const std::string& copy) {
  if (!opened_) return;
  opened_->MoveTo(FileSource::Open(copy));
}

void Document::SaveToFile(const std::string& name, bool markSaved, const ProgressEvent& onProgress) {
  const bool sameName = name == fileName_;
  if (sameName && IsDevice()) {
    SaveToDevice(markSaved, onProgress);
    return;
  }
  if (sameName) CheckOverwrite();
  if (sameName) CheckChangeDecided();
  CheckOpenedFileUnchanged();

  // The new content is complete on disk before the old file is touched, and
  // the backup takes the old file without moving it away: a failure, a cancel
  // or a kill at any point leaves the file under its name, old or new.
  AtomicFileWriter writer(name, sameName ? loadedIdentity_ : FileIdentity{});
  processingName_ = name;
  std::optional<OldContentCopy> ownCopy;
  try {
    SaveRangeToStream(writer.Stream(), 0, Size(), onProgress);
    writer.Flush();
    // A file rewritten in place needs a real copy as its backup; a link would
    // see the new content. Save As over such a file backs it up too: its old
    // content is about to be overwritten where it stands.
    std::string backup;
    if (sameName || writer.WritesInPlace()) {
      backup = MakeBackup(writer.RealTarget(), writer.WritesInPlace(), !sameName);
      if (!backup.empty()) writer.KeepsOldContentIn(backup);
    }
    // The pieces that read the file about to be rewritten read its old bytes from a copy.
    if (writer.WritesInPlace() && opened_ && IdentityOfPath(writer.RealTarget()) == opened_->Identity()) {
      if (backup.empty()) {
        ownCopy.emplace(opened_->Descriptor(), writer.RealTarget());
        writer.KeepsOldContentIn(ownCopy->Path());
        backup = ownCopy->Path();
      }
      MoveOffFile(backup);
    }
    writer.Commit();
  } catch (...) {
    processingName_.clear();
    throw;
  }
  if (ownCopy) ownCopy->Discard();
  processingName_.clear();
  if (markSaved) MarkSaved(name, writer.RealTarget(), writer.WrittenIdentity());
}

void Document::SaveToFileInPlace(const std::string& name, bool markSaved, const ProgressEvent& onProgress) {
  const bool sameName = name == fileName_;
  if (sameName && IsDevice()) {
    SaveToDevice(markSaved, onProgress);
    return;
  }
  if (sameName) CheckOverwrite();
  if (sameName) CheckChangeDecided();
  CheckOpenedFileUnchanged();
  InPlaceFileWriter writer(name, sameName ? loadedIdentity_ : FileIdentity{});
  processingName_ = name;
  try {
    // The file is overwritten as the bytes go out: pieces read its old bytes from the copy.
    if (opened_ && writer.Identity() == opened_->Identity()) MoveOffFile(writer.OldContentPath());
    SaveRangeToStream(writer.Stream(), 0, Size(), onProgress);
    writer.Commit();
  } catch (const EMPDatavisor& error) {
    processingName_.clear();
    throw EMPDatavisor(writer.FailureText(error.what()));
  } catch (const std::exception& error) {
    processingName_.clear();
    throw EWriteError(writer.FailureText(error.what()));
  }
  processingName_.clear();
  if (markSaved) MarkSaved(name, name, writer.Identity());
}

void Document::MarkSaved(const std::string& name, const std::string& real, const FileIdentity& written) {
  // A disk saved as a file: the document is that file now, and edits as files do.
  if (sectorSize_ > 0) {
    sectorSize_ = 0;
    readOnly_ = false;
    noSizeChange_ = false;
  }
  marks_.Clear();
  modifiedFlag_ = false;
  fileIsReadOnly_ = false;
  fileName_ = name;
  loadedIdentity_ = written;
  keptChange_ = {};
  history_.ClearUndo();
  // The written file holds the document's bytes: read from it from now on,
  // and let go of the old pieces. Should the name lead elsewhere by now, the
  // pieces stay as they are.
  try {
    auto source = FileSource::Open(real);
    if (IdentityOf(source->Descriptor()) == written && source->Size() == Size() && Size() > 0) {
      auto opened = std::make_shared<OpenedFile>(std::move(source));
      table_ = PieceTable::FromSource(std::make_shared<CachedSource>(opened));
      opened_ = std::move(opened);
    }
  } catch (const std::exception&) {
  }
  NotifyState();
}

void Document::SaveRangeToStream(ByteStream& stream, int64_t start, int64_t count, const ProgressEvent& onProgress) {
  CheckOpenedFileUnchanged();
  CheckRange(start, count);
  BusyScope busy(*this);
  // One snapshot for the whole write. Pieces of a file about to be rewritten
  // in place read its copy by now (MoveOffFile comes first), so the output
  // is never a file they read.
  WritePiecesToStream(table_.Snapshot(), start, start + count, stream,
                      processingName_.empty() ? fileName_ : processingName_, onProgress);
}

// --- undo ---

UndoStorage& Document::History(UndoView& view) {
  historyOwner_.view = &view;
  return history_;
}

void Document::Forget(const UndoView& view) {
  if (historyOwner_.view == &view) historyOwner_.view = nullptr;
}

void Document::HistoryOwner::SetChangeMark(int64_t pos, bool value) {
  if (value || pos < document_.marks_.Size()) document_.marks_.Set(pos, value);
}

int64_t Document::HistoryOwner::KeepRange(int64_t pos, int64_t count) {
  document_.CheckRange(pos, count);
  const int64_t id = document_.nextKept_++;
  document_.kept_.emplace(id, document_.table_.Slice(pos, count));
  return id;
}

void Document::HistoryOwner::PutKept(int64_t id, int64_t pos, int64_t count) {
  const auto found = document_.kept_.find(id);
  if (found == document_.kept_.end()) throw EMPDatavisor(kCannotUpdateUndoMessage);
  const PieceSnapshot& pieces = found->second;
  document_.CheckRange(pos, count);
  document_.Reserve(pieces.Size() - count);
  document_.table_.ReplaceWithPieces(pos, count, pieces);
  ++document_.revision_;
  document_.SetModifiedFlag(true);
  document_.history_.NoteDataWritten();
  document_.NotifyReplaced(pos, count, pieces.Size());
}

UndoViewState Document::HistoryOwner::CaptureUndoView() const {
  if (view) return view->CaptureUndoView();
  UndoViewState state;
  state.modified = document_.modifiedFlag_;
  return state;
}

void Document::HistoryOwner::RestoreUndoView(const UndoViewState& state) {
  if (view) {
    view->RestoreUndoView(state);
  } else {
    document_.SetModifiedFlag(state.modified);
  }
}

UndoBookmarks Document::HistoryOwner::CaptureBookmarks() const {
  if (view) return view->CaptureBookmarks();
  UndoBookmarks none{};
  return none;
}

void Document::HistoryOwner::RestoreBookmarks(const UndoBookmarks& bookmarks) {
  if (view) view->RestoreBookmarks(bookmarks);
}

void Document::HistoryOwner::ShiftBookmarks(int64_t from, int64_t delta, int64_t sizeAfter) {
  if (view) view->ShiftBookmarks(from, delta, sizeAfter);
}

void Document::HistoryOwner::DataShrunk() {
  if (view) view->DataShrunk();
}

void Document::HistoryOwner::UndoApplied() {
  if (view) view->UndoApplied();
}

void Document::HistoryOwner::RedoApplied() {
  if (view) view->RedoApplied();
}

// --- observers ---

void Document::AddObserver(DocumentObserver& observer) {
  if (std::find(observers_.begin(), observers_.end(), &observer) == observers_.end()) observers_.push_back(&observer);
}

void Document::RemoveObserver(DocumentObserver& observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), &observer), observers_.end());
}

// A copy of the list: an observer may stop observing while it hears.
void Document::NotifyReplaced(int64_t pos, int64_t oldCount, int64_t newCount) {
  const std::vector<DocumentObserver*> observers = observers_;
  for (DocumentObserver* o : observers) o->BytesReplaced(pos, oldCount, newCount);
}

void Document::NotifyReset() {
  const std::vector<DocumentObserver*> observers = observers_;
  for (DocumentObserver* o : observers) o->ContentReset();
}

void Document::NotifyState() {
  const std::vector<DocumentObserver*> observers = observers_;
  for (DocumentObserver* o : observers) o->StateChanged();
}

void Document::NotifyBusy(bool busy) {
  const std::vector<DocumentObserver*> observers = observers_;
  for (DocumentObserver* o : observers) o->BusyChanged(busy);
}

Document::BusyScope::BusyScope(Document& document) : document_(document) { document_.NotifyBusy(true); }

Document::BusyScope::~BusyScope() { document_.NotifyBusy(false); }

}  // namespace engine
