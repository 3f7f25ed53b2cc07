/*
 * Connects a view to a Document that other views may share: loads, saves and raw edits are passed
 * on to the document, and its notifications arrive here as observer calls that are turned into the
 * protected view hooks. Edits made through this buffer run inside an OwnChange, so BytesReplaced
 * can tell them from edits of another view, which go to OtherViewReplaced instead. ReadByte serves
 * painting from a 64 KiB window cached per document revision. Insert mode lives here, and each
 * switch of it clears the document's change marks.
 */
#include "engine/core/DocumentBuffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/core/EngineErrors.h"

namespace engine {

DocumentBuffer::DocumentBuffer() : document_(std::make_shared<Document>()) { document_->AddObserver(*this); }

DocumentBuffer::~DocumentBuffer() { document_->RemoveObserver(*this); }

void DocumentBuffer::ShowDocument(std::shared_ptr<Document> document) {
  // A null document or the one already shown is ignored. Resetting windowStart_ drops the cached
  // window, because the revision it was read at belongs to the old document.
  if (!document || document == document_) return;
  document_->RemoveObserver(*this);
  document_ = std::move(document);
  windowStart_ = -1;
  document_->AddObserver(*this);
  ContentReset();
}

void DocumentBuffer::SetNoSizeChange(bool value) {
  // Insert mode is left before the size rule is set, so the change marks are cleared and the view
  // is told while the old rule still holds.
  if (value) SetInsertMode(false);
  document_->SetNoSizeChange(value);
}

void DocumentBuffer::SetAllowInsertMode(bool value) {
  if (!value) SetInsertMode(false);
  allowInsertMode_ = value;
}

void DocumentBuffer::SetInsertMode(bool value) {
  // Switching on is refused silently when the view is read-only, insert mode is disallowed or the
  // size is fixed.
  if (value && !InsertModePermitted()) return;
  if (value == insertMode_) return;
  insertMode_ = value;
  document_->MutableMarks().Clear();
  InsertModeChanged();
}

void DocumentBuffer::SetInsertModeFlag(bool value) {
  if (value == insertMode_) return;
  // Unlike SetInsertMode, this skips the permission check and keeps the change marks, so undo
  // restores exactly the state it recorded.
  insertMode_ = value;
  InsertModeChanged();
}

// --- documents and files ---

void DocumentBuffer::NewDocument(const std::string& name) {
  OwnChange own(*this);
  document_->NewDocument(name);
}

void DocumentBuffer::LoadFromFile(const std::string& name) {
  OwnChange own(*this);
  document_->LoadFromFile(name, OnProgress);
}

void DocumentBuffer::ReloadFromFile(const std::string& name) {
  auto fresh = std::make_shared<Document>();
  fresh->TakeProperties(*document_);
  // The fresh document is loaded before it replaces the shown one, so a throwing load leaves the
  // view untouched.
  fresh->LoadFromFile(name, OnProgress);
  OwnChange own(*this);
  ShowDocument(std::move(fresh));
  StateChanged();
}

void DocumentBuffer::LoadFromStream(ByteStream& stream) {
  OwnChange own(*this);
  document_->LoadFromStream(stream, OnProgress);
}

void DocumentBuffer::SaveToFile(const std::string& name, bool markSaved) {
  document_->SaveToFile(name, markSaved, OnProgress);
}

void DocumentBuffer::SaveToFileInPlace(const std::string& name, bool markSaved) {
  document_->SaveToFileInPlace(name, markSaved, OnProgress);
}

void DocumentBuffer::SaveToStream(ByteStream& stream) { SaveRangeToStream(stream, 0, DataSize()); }

void DocumentBuffer::SaveRangeToStream(ByteStream& stream, int64_t start, int64_t count) {
  try {
    document_->SaveRangeToStream(stream, start, count, OnProgress);
  } catch (...) {
    // The view is repainted whether the save succeeds or throws; the exception is rethrown
    // unchanged.
    Invalidate();
    throw;
  }
  Invalidate();
}

// --- bytes ---

uint8_t DocumentBuffer::ReadByte(int64_t pos) const {
  constexpr int64_t kWindow = int64_t{64} << 10;
  const Document& d = *document_;
  if (windowStart_ < 0 || pos < windowStart_ || pos >= windowStart_ + std::ssize(window_) ||
      windowRevision_ != d.Revision()) {
    // Bounds are checked only when the window is refilled; a hit inside a current window is
    // already known to be in range.
    if (pos < 0 || pos >= d.Size()) throw EMPDatavisor(kOutOfBoundsMessage);
    // With pos 70000 the window starts at 65536; for a size of 100000 it holds min(65536, 34464) =
    // 34464 bytes.
    windowStart_ = pos / kWindow * kWindow;
    const int64_t count = std::min(kWindow, d.Size() - windowStart_);
    try {
      window_ = d.Bytes().ReadRange(windowStart_, count);
    } catch (const std::exception&) {
      // The file under the document became shorter or unreadable: the grid
      // shows zeros where it cannot be read rather than fail while painting;
      // saving refuses such a document.
      constexpr int64_t kPart = 512;
      // Fallback: the window starts as zeros and is read again in 512-byte parts; a part that
      // fails is read byte by byte up to its first unreadable byte, and the rest stays zero.
      window_.assign(static_cast<size_t>(count), 0);
      for (int64_t at = 0; at < count; at += kPart) {
        const int64_t n = std::min(kPart, count - at);
        try {
          d.Read(windowStart_ + at, std::span(window_).subspan(static_cast<size_t>(at), static_cast<size_t>(n)));
        } catch (const std::exception&) {
          // The part where the readable bytes end: byte by byte up to there.
          for (int64_t i = at; i < at + n; ++i) {
            try {
              window_[static_cast<size_t>(i)] = d.ByteAt(windowStart_ + i);
            } catch (const std::exception&) {
              break;
            }
          }
        }
      }
    }
    // The revision is stored even after the fallback, so the zero-filled window is reused until
    // the bytes change.
    windowRevision_ = d.Revision();
  }
  return window_[static_cast<size_t>(pos - windowStart_)];
}

void DocumentBuffer::ReadBytes(void* dest, int64_t pos, int64_t count) const {
  if (count > 0) document_->Read(pos, {static_cast<uint8_t*>(dest), static_cast<size_t>(count)});
}

void DocumentBuffer::WriteBytes(const void* src, int64_t pos, int64_t count) {
  OwnChange own(*this);
  document_->Write(pos, src, count);
}

bool DocumentBuffer::IsByteChanged(int64_t pos) const { return !InsertMode() && document_->Marks().Get(pos); }

void DocumentBuffer::SetChangeMark(int64_t pos, bool value) {
  ChangeMarks& marks = document_->MutableMarks();
  if (InsertMode()) marks.Clear();
  // Clearing a mark past the end of the marks is skipped, so clearing never makes them grow.
  if (value || pos < marks.Size()) marks.Set(pos, value);
}

void DocumentBuffer::AppendBytes(const void* src, int64_t count) {
  OwnChange own(*this);
  document_->Append(src, count);
}

void DocumentBuffer::InsertRoom(const void* src, int64_t count, int64_t pos) {
  OwnChange own(*this);
  document_->Insert(pos, src, count);
}

void DocumentBuffer::RemoveRange(int64_t start, int64_t endExclusive, int64_t row, int col) {
  if (start < 0 || endExclusive < start) throw EMPDatavisor(kOutOfBoundsMessage);
  {
    OwnChange own(*this);
    // While the document removes, BytesReplaced sees ownChanges_ above zero and only clamps the
    // caret; the real row and column are placed once the scope ends.
    document_->Remove(start, endExclusive - start);
  }
  PlaceCaretAfterRemoval(row, col);
  LayoutRows();
  ClearSelectionSilently();
  Invalidate();
}

void DocumentBuffer::LayoutRows() {
  // After a shrink, marks past the new end would describe bytes that no longer exist.
  document_->MutableMarks().Truncate(document_->Size());
  RowsLaidOut();
}

// --- what the document tells ---

void DocumentBuffer::BytesReplaced(int64_t pos, int64_t oldCount, int64_t newCount) {
  // With no OwnChange open, the change came from another view sharing the document.
  if (ownChanges_ == 0) {
    OtherViewReplaced(pos, oldCount, newCount);
    return;
  }
  // An overwrite of equal length changes no row layout.
  if (oldCount == newCount) return;
  LayoutRows();
  if (newCount < oldCount) {
    // The caller places the caret where it belongs; until then it must lie in the data.
    PlaceCaretAfterRemoval(-1, -1);
    ClearSelectionSilently();
    Invalidate();
  }
}

void DocumentBuffer::ContentReset() {
  LayoutRows();
  MoveCaretToStart();
  Changed();
}

void DocumentBuffer::StateChanged() { Invalidate(); }

void DocumentBuffer::BusyChanged(bool busy) {
  if (busy) {
    PushBusyCursor();
  } else {
    PopBusyCursor();
  }
}

// --- busy cursor ---

void DocumentBuffer::PushBusyCursor() {
  ++busyDepth_;
  ShowBusyCursor();
}

void DocumentBuffer::PopBusyCursor() {
  // A pop without a matching push is ignored, keeping the depth non-negative.
  if (busyDepth_ == 0) return;
  --busyDepth_;
  RestoreCursor();
}

void DocumentBuffer::Changed() {
  if (OnChange) OnChange();
  SelectionChanged();
}

}  // namespace engine
