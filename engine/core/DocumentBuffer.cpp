#include "engine/core/DocumentBuffer.h"

#include <sys/stat.h>

#include <cstring>
#include <exception>

#include "engine/core/AtomicFileWriter.h"
#include "engine/core/BackupFile.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/FileKind.h"
#include "engine/core/FileStream.h"
#include "engine/core/InPlaceFileWriter.h"

namespace engine {

namespace {

bool FileExists(const std::string& name) {
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0;
}

}  // namespace

DocumentBuffer::DocumentBuffer() = default;

DocumentBuffer::~DocumentBuffer() = default;

bool DocumentBuffer::Modified() const {
  return modifiedFlag_ && (DataSize() > 0 || FileExists(fileName_));
}

void DocumentBuffer::SetNoSizeChange(bool value) {
  if (value) SetInsertMode(false);
  noSizeChange_ = value;
}

void DocumentBuffer::SetAllowInsertMode(bool value) {
  if (!value) SetInsertMode(false);
  allowInsertMode_ = value;
}

void DocumentBuffer::SetInsertMode(bool value) {
  if (value && !InsertModePermitted()) return;
  if (value == insertMode_) return;
  insertMode_ = value;
  changeMarks_.Clear();
  InsertModeChanged();
}

void DocumentBuffer::SetInsertModeFlag(bool value) {
  if (value == insertMode_) return;
  insertMode_ = value;
  InsertModeChanged();
}

void DocumentBuffer::NewDocument(const std::string& name) {
  store_.SetSize(0);
  fileName_ = name.empty() ? "Untitled" : name;
  EmptyUndoHistory();
  ClearSelectionSilently();
  changeMarks_.Clear();
  LayoutRows();
  modifiedFlag_ = false;
  fileIsReadOnly_ = true;
  loadedIdentity_ = {};
  MoveCaretToStart();
  Changed();
}

void DocumentBuffer::LoadFromFile(const std::string& name) {
  // A file beyond the 32-bit positions is refused before anything changes.
  struct stat st {};
  if (::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > MemoryStream::kMaxSize) {
    ThrowOpenError(name, TooLargeText(st.st_size));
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
    LoadFromStream(file);
  } catch (...) {
    processingName_.clear();
    loadedIdentity_ = {};
    throw;
  }
  processingName_.clear();
  fileName_ = name;
  loadedIdentity_ = IdentityOf(file.Handle());
}

void DocumentBuffer::LoadFromStream(ByteStream& stream) {
  const bool sized = stream.SizeKnown();
  const int64_t size = sized ? stream.Size() : 0;
  if (size > MemoryStream::kMaxSize) throw EMPDatavisor(TooLargeText(size));

  store_.SetSize(0);
  LayoutRows();
  BusyScope busy(*this);
  std::exception_ptr error;
  try {
    const std::string& name = processingName_.empty() ? fileName_ : processingName_;
    stream.SetPosition(0);
    store_.SetPosition(0);
    if (sized) {
      store_.SetSize(size);
      CopyWithProgress(stream, store_, size, ProgressKind::Load, name, OnProgress);
    } else {
      CopyToEndWithProgress(stream, store_, ProgressKind::Load, name, OnProgress);
    }
    store_.SetPosition(0);
  } catch (...) {
    error = std::current_exception();
    store_.SetSize(0);
  }
  if (!UndoGroupOpen() || error) EmptyUndoHistory();
  changeMarks_.Clear();
  LayoutRows();
  modifiedFlag_ = false;
  MoveCaretToStart();
  Changed();
  if (error) std::rethrow_exception(error);
}

void DocumentBuffer::CheckOverwrite() {
  if (fileIsReadOnly_) throw EFOpenError(FormatMessage("Cannot save readonly file %s.", {fileName_}));
}

std::string DocumentBuffer::MakeBackup(const std::string& file, bool copy, bool evenUnmodified) {
  if (!createBackup_ || backupExtension_.empty() || (!evenUnmodified && !Modified()) || !FileExists(file)) return {};
  const std::string name = BackupNameFor(file, backupExtension_);
  BackUpFile(file, name, copy ? BackupMethod::Copy : BackupMethod::LinkOrCopy);
  return name;
}

void DocumentBuffer::SaveToFile(const std::string& name, bool markSaved) {
  const bool sameName = name == fileName_;
  if (sameName) CheckOverwrite();

  // The new content is complete on disk before the old file is touched, and
  // the backup takes the old file without moving it away: a failure, a cancel
  // or a kill at any point leaves the file under its name, old or new.
  AtomicFileWriter writer(name, sameName ? loadedIdentity_ : FileIdentity{});
  processingName_ = name;
  try {
    SaveToStream(writer.Stream());
    writer.Flush();
    // A file rewritten in place needs a real copy as its backup; a link would
    // see the new content. Save As over such a file backs it up too: its old
    // content is about to be overwritten where it stands.
    if (sameName || writer.WritesInPlace()) {
      const std::string backup = MakeBackup(writer.RealTarget(), writer.WritesInPlace(), !sameName);
      if (!backup.empty()) writer.KeepsOldContentIn(backup);
    }
    writer.Commit();
  } catch (...) {
    processingName_.clear();
    throw;
  }
  processingName_.clear();
  if (markSaved) MarkSaved(name, writer.WrittenIdentity());
}

void DocumentBuffer::SaveToFileInPlace(const std::string& name, bool markSaved) {
  const bool sameName = name == fileName_;
  if (sameName) CheckOverwrite();
  InPlaceFileWriter writer(name, sameName ? loadedIdentity_ : FileIdentity{});
  processingName_ = name;
  try {
    SaveToStream(writer.Stream());
    writer.Commit();
  } catch (const EMPDatavisor& error) {
    processingName_.clear();
    throw EMPDatavisor(writer.FailureText(error.what()));
  } catch (const std::exception& error) {
    processingName_.clear();
    throw EWriteError(writer.FailureText(error.what()));
  }
  processingName_.clear();
  if (markSaved) MarkSaved(name, writer.Identity());
}

void DocumentBuffer::MarkSaved(const std::string& name, const FileIdentity& written) {
  changeMarks_.Clear();
  modifiedFlag_ = false;
  fileIsReadOnly_ = false;
  fileName_ = name;
  loadedIdentity_ = written;
  store_.SetPosition(0);
  EmptyUndoHistory();
  Invalidate();
}

void DocumentBuffer::SaveToStream(ByteStream& stream) {
  SaveRangeToStream(stream, 0, DataSize());
}

void DocumentBuffer::SaveRangeToStream(ByteStream& stream, int32_t start, int32_t count) {
  BusyScope busy(*this);
  try {
    store_.SetPosition(start);
    CopyWithProgress(store_, stream, count, ProgressKind::Save, processingName_.empty() ? fileName_ : processingName_,
                     OnProgress);
  } catch (...) {
    Invalidate();
    throw;
  }
  Invalidate();
}

void DocumentBuffer::ReadBytes(void* dest, int32_t pos, int32_t count) const {
  if (count > 0) std::memcpy(dest, store_.Memory() + pos, static_cast<size_t>(count));
}

void DocumentBuffer::WriteBytes(const void* src, int32_t pos, int32_t count) {
  if (count > 0) std::memcpy(store_.Memory() + pos, src, static_cast<size_t>(count));
  modifiedFlag_ = true;
}

bool DocumentBuffer::IsByteChanged(int32_t pos) const {
  return !InsertMode() && changeMarks_.Get(pos);
}

void DocumentBuffer::SetChangeMark(int32_t pos, bool value) {
  if (InsertMode()) changeMarks_.Clear();
  if (value || pos < changeMarks_.Size()) changeMarks_.Set(pos, value);
}

void DocumentBuffer::GrowBy(int32_t count) {
  if (store_.Size() == 0) {
    store_.SetPosition(0);
    changeMarks_.Clear();
  }
  store_.SetSize(store_.Size() + count);
}

void DocumentBuffer::AppendBytes(const void* src, int32_t count) {
  if (count < 0) throw EMPDatavisor(kOutOfBoundsMessage);
  const int32_t oldSize = DataSize();
  GrowBy(count);
  WriteBytes(src, oldSize, count);
  LayoutRows();
}

void DocumentBuffer::InsertRoom(const void* src, int32_t count, int32_t pos) {
  if (pos < 0 || count < 0) throw EMPDatavisor(kOutOfBoundsMessage);
  store_.CheckRange(pos);
  const int32_t oldSize = DataSize();
  GrowBy(count);
  if (pos < oldSize) store_.MoveBytes(pos, pos + count, oldSize - pos);
  changeMarks_.Truncate(pos);
  if (src) WriteBytes(src, pos, count);
  LayoutRows();
}

void DocumentBuffer::RemoveRange(int32_t start, int32_t endExclusive, int32_t row, int32_t col) {
  if (start < 0 || endExclusive < start) throw EMPDatavisor(kOutOfBoundsMessage);
  store_.CheckRange(endExclusive);
  const int32_t size = DataSize();
  if (endExclusive <= size - 1) store_.MoveBytes(endExclusive, start, size - endExclusive);
  store_.SetSize(size - (endExclusive - start));
  changeMarks_.Truncate(start);
  PlaceCaretAfterRemoval(row, col);
  LayoutRows();
  ClearSelectionSilently();
  Invalidate();
}

void DocumentBuffer::LayoutRows() {
  changeMarks_.Truncate(DataSize());
  RowsLaidOut();
}

void DocumentBuffer::PushBusyCursor() {
  ++busyDepth_;
  ShowBusyCursor();
}

void DocumentBuffer::PopBusyCursor() {
  if (busyDepth_ == 0) return;
  --busyDepth_;
  RestoreCursor();
}

void DocumentBuffer::Changed() {
  if (OnChange) OnChange();
  SelectionChanged();
}

}  // namespace engine
