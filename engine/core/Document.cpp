#include "engine/core/Document.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <exception>

#include "engine/core/AtomicFileWriter.h"
#include "engine/core/BackupFile.h"
#include "engine/core/DocumentByteStream.h"
#include "engine/core/DocumentLimits.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/FileKind.h"
#include "engine/core/FileProbe.h"
#include "engine/core/FileStream.h"
#include "engine/core/InPlaceFileWriter.h"
#include "engine/core/NibbleShift.h"

namespace engine {

namespace {

bool FileExists(const std::string& name) {
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0;
}

}  // namespace

Document::Document() = default;

Document::~Document() { history_.ClearUndo(); }

// --- raw edits ---

void Document::CheckRange(int64_t pos, int64_t count) const {
  if (pos < 0 || count < 0 || pos > Size() - count) throw EMPDatavisor(kOutOfBoundsMessage);
}

void Document::Write(int64_t pos, const void* src, int64_t count) {
  if (count <= 0) {
    SetModifiedFlag(true);
    history_.NoteDataWritten();
    return;
  }
  CheckRange(pos, count);
  std::memcpy(store_.Memory() + pos, src, static_cast<size_t>(count));
  ++revision_;
  SetModifiedFlag(true);
  history_.NoteDataWritten();
  NotifyReplaced(pos, count, count);
}

void Document::GrowBy(int64_t count) {
  if (store_.Size() == 0) {
    store_.SetPosition(0);
    marks_.Clear();
  }
  store_.SetSize(store_.Size() + count);
}

void Document::Insert(int64_t pos, const void* src, int64_t count) {
  if (pos < 0 || count < 0) throw EMPDatavisor(kOutOfBoundsMessage);
  store_.CheckRange(pos);
  const int64_t oldSize = Size();
  GrowBy(count);
  if (pos < oldSize) store_.MoveBytes(pos, pos + count, oldSize - pos);
  marks_.Truncate(pos);
  if (src) {
    if (count > 0) std::memcpy(store_.Memory() + pos, src, static_cast<size_t>(count));
    SetModifiedFlag(true);
    history_.NoteDataWritten();
  } else if (count > 0) {
    std::memset(store_.Memory() + pos, 0, static_cast<size_t>(count));
  }
  ++revision_;
  NotifyReplaced(pos, 0, count);
}

void Document::Append(const void* src, int64_t count) {
  if (count < 0) throw EMPDatavisor(kOutOfBoundsMessage);
  const int64_t oldSize = Size();
  GrowBy(count);
  if (count > 0) std::memcpy(store_.Memory() + oldSize, src, static_cast<size_t>(count));
  marks_.Truncate(Size());
  ++revision_;
  SetModifiedFlag(true);
  history_.NoteDataWritten();
  NotifyReplaced(oldSize, 0, count);
}

void Document::Remove(int64_t pos, int64_t count) {
  if (pos < 0 || count < 0) throw EMPDatavisor(kOutOfBoundsMessage);
  store_.CheckRange(pos + count);
  const int64_t size = Size();
  if (pos + count <= size - 1) store_.MoveBytes(pos + count, pos, size - pos - count);
  store_.SetSize(size - count);
  marks_.Truncate(pos);
  ++revision_;
  NotifyReplaced(pos, count, 0);
}

void Document::Resize(int64_t size) {
  const int64_t oldSize = Size();
  store_.SetSize(size);
  // Bytes the store grows by may hold what an earlier size left there.
  if (size > oldSize) std::memset(store_.Memory() + oldSize, 0, static_cast<size_t>(size - oldSize));
  marks_.Truncate(size);
  ++revision_;
  const int64_t from = std::min(oldSize, size);
  NotifyReplaced(from, oldSize - from, size - from);
}

void Document::Reserve(int64_t size) { store_.EnsureCapacity(size); }

void Document::ShiftNibbles(int64_t from, bool left) {
  CheckRange(from, 0);
  if (left) {
    ShiftLeftByNibble(store_.Memory(), from, Size());
  } else {
    ShiftRightByNibble(store_.Memory(), from, Size());
  }
  ++revision_;
  NotifyReplaced(from, Size() - from, Size() - from);
}

bool Document::Convert(int64_t start, int64_t end, TranslationKind to, TranslationKind from,
                       const std::function<void()>& beforeChange) {
  if (end < start || start < 0 || end >= Size()) return false;
  const bool done =
      ConvertRange(store_, static_cast<int32_t>(start), static_cast<int32_t>(end), to, from, beforeChange);
  if (!done) return false;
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

void Document::NewDocument(const std::string& name) {
  store_.SetSize(0);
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
  // A file beyond what the store can hold is refused before anything changes.
  struct stat st {};
  if (::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > kMaxDocumentSize) {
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
    LoadFromStream(file, onProgress);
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

void Document::LoadFromStream(ByteStream& stream, const ProgressEvent& onProgress) {
  const bool sized = stream.SizeKnown();
  const int64_t size = sized ? stream.Size() : 0;
  if (size > kMaxDocumentSize) throw EMPDatavisor(TooLargeText(size));

  // Views see an empty document while the bytes arrive.
  const int64_t oldSize = Size();
  store_.SetSize(0);
  ++revision_;
  NotifyReplaced(0, oldSize, 0);
  std::exception_ptr error;
  {
    BusyScope busy(*this);
    try {
      const std::string& name = processingName_.empty() ? fileName_ : processingName_;
      stream.SetPosition(0);
      store_.SetPosition(0);
      if (sized) {
        store_.SetSize(size);
        CopyWithProgress(stream, store_, size, ProgressKind::Load, name, onProgress);
      } else {
        CopyToEndWithProgress(stream, store_, ProgressKind::Load, name, onProgress);
      }
      store_.SetPosition(0);
    } catch (...) {
      error = std::current_exception();
      store_.SetSize(0);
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

void Document::CheckOverwrite() const {
  if (fileIsReadOnly_) throw EFOpenError(FormatMessage("Cannot save readonly file %s.", {fileName_}));
}

std::string Document::MakeBackup(const std::string& file, bool copy, bool evenUnmodified) {
  if (!createBackup_ || backupExtension_.empty() || (!evenUnmodified && !Modified()) || !FileExists(file)) return {};
  const std::string name = BackupNameFor(file, backupExtension_);
  BackUpFile(file, name, copy ? BackupMethod::Copy : BackupMethod::LinkOrCopy);
  return name;
}

void Document::SaveToFile(const std::string& name, bool markSaved, const ProgressEvent& onProgress) {
  const bool sameName = name == fileName_;
  if (sameName) CheckOverwrite();

  // The new content is complete on disk before the old file is touched, and
  // the backup takes the old file without moving it away: a failure, a cancel
  // or a kill at any point leaves the file under its name, old or new.
  AtomicFileWriter writer(name, sameName ? loadedIdentity_ : FileIdentity{});
  processingName_ = name;
  try {
    SaveRangeToStream(writer.Stream(), 0, Size(), onProgress);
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

void Document::SaveToFileInPlace(const std::string& name, bool markSaved, const ProgressEvent& onProgress) {
  const bool sameName = name == fileName_;
  if (sameName) CheckOverwrite();
  InPlaceFileWriter writer(name, sameName ? loadedIdentity_ : FileIdentity{});
  processingName_ = name;
  try {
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
  if (markSaved) MarkSaved(name, writer.Identity());
}

void Document::MarkSaved(const std::string& name, const FileIdentity& written) {
  marks_.Clear();
  modifiedFlag_ = false;
  fileIsReadOnly_ = false;
  fileName_ = name;
  loadedIdentity_ = written;
  store_.SetPosition(0);
  history_.ClearUndo();
  NotifyState();
}

void Document::SaveRangeToStream(ByteStream& stream, int64_t start, int64_t count, const ProgressEvent& onProgress) {
  BusyScope busy(*this);
  DocumentByteStream source(bytes_);
  source.SetPosition(start);
  CopyWithProgress(source, stream, count, ProgressKind::Save, processingName_.empty() ? fileName_ : processingName_,
                   onProgress);
}

// --- undo ---

UndoStorage& Document::History(UndoView& view) {
  historyOwner_.view = &view;
  return history_;
}

void Document::Forget(const UndoView& view) {
  if (historyOwner_.view == &view) historyOwner_.view = nullptr;
}

void Document::HistoryOwner::SetChangeMark(int32_t pos, bool value) {
  if (value || pos < document_.marks_.Size()) document_.marks_.Set(pos, value);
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

void Document::HistoryOwner::ShiftBookmarks(int32_t from, int32_t delta, int32_t sizeAfter) {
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
