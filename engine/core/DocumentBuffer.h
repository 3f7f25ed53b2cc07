#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ChangeMarks.h"
#include "engine/core/CopyWithProgress.h"
#include "engine/core/Document.h"
#include "engine/core/DocumentBytes.h"
#include "engine/core/DocumentObserver.h"

namespace engine {

// The control's side of the document it shows: it holds the document (shared:
// several views may show one), hears its changes and keeps what belongs to
// the view (insert mode, the busy cursor). The grid control builds on it and
// fills in the protected hooks to lay out rows, move its caret and repaint.
class DocumentBuffer : private DocumentObserver {
 public:
  DocumentBuffer();
  ~DocumentBuffer() override;
  DocumentBuffer(const DocumentBuffer&) = delete;
  DocumentBuffer& operator=(const DocumentBuffer&) = delete;

  // --- the document ---
  Document& Doc() { return *document_; }
  const Document& Doc() const { return *document_; }
  const std::shared_ptr<Document>& SharedDocument() const { return document_; }
  // Shows another document (or the same one in a second view).
  void ShowDocument(std::shared_ptr<Document> document);

  // --- state ---
  int64_t DataSize() const { return document_->Size(); }
  bool Modified() const { return document_->Modified(); }
  bool ModifiedFlag() const { return document_->ModifiedFlag(); }
  void SetModifiedFlag(bool value) { document_->SetModifiedFlag(value); }
  bool FileIsReadOnly() const { return document_->FileIsReadOnly(); }
  const std::string& FileName() const { return document_->FileName(); }
  const std::string& ProcessingName() const { return document_->ProcessingName(); }

  // --- properties ---
  bool CreateBackup() const { return document_->CreateBackup(); }
  void SetCreateBackup(bool value) { document_->SetCreateBackup(value); }
  const std::string& BackupExtension() const { return document_->BackupExtension(); }
  void SetBackupExtension(const std::string& value) { document_->SetBackupExtension(value); }
  int32_t MaxUndo() const { return document_->MaxUndo(); }
  void SetMaxUndo(int32_t value) { document_->SetMaxUndo(value); }
  bool ReadOnlyView() const { return document_->ReadOnly(); }
  void SetReadOnlyView(bool value) { document_->SetReadOnly(value); }
  bool NoSizeChange() const { return document_->NoSizeChange(); }
  void SetNoSizeChange(bool value);
  bool AllowInsertMode() const { return allowInsertMode_; }
  void SetAllowInsertMode(bool value);
  bool InsertMode() const { return insertMode_ && InsertModePermitted(); }
  void SetInsertMode(bool value);

  ProgressEvent OnProgress;
  std::function<void()> OnChange;

  // --- documents and files (see Document) ---
  void NewDocument(const std::string& name);
  // Loads name into a new document that takes this one's place only once it
  // is in: a failure leaves the document shown as it was.
  void ReloadFromFile(const std::string& name);
  void LoadFromFile(const std::string& name);
  void LoadFromStream(ByteStream& stream);
  void SaveToFile(const std::string& name, bool markSaved);
  void SaveToFileInPlace(const std::string& name, bool markSaved);
  void SaveToStream(ByteStream& stream);
  void SaveRangeToStream(ByteStream& stream, int64_t start, int64_t count);

  // --- bytes ---
  // How every reader outside the store sees the bytes.
  const DocumentBytes& Bytes() const { return document_->Bytes(); }
  // Painting reads byte by byte: it is served from a window of the document
  // read in one go, read again when the bytes change.
  uint8_t ReadByte(int64_t pos) const;
  void ReadBytes(void* dest, int64_t pos, int64_t count) const;
  void WriteBytes(const void* src, int64_t pos, int64_t count);

  bool IsByteChanged(int64_t pos) const;
  // The byte lies in a sector of a disk that could not be read.
  bool IsUnreadable(int64_t pos) const { return document_->IsUnreadable(pos); }
  void SetChangeMark(int64_t pos, bool value);
  const ChangeMarks& Marks() const { return document_->Marks(); }

  // --- primitives of the editing commands ---
  void AppendBytes(const void* src, int64_t count);
  void InsertRoom(const void* src, int64_t count, int64_t pos);
  void RemoveRange(int64_t start, int64_t endExclusive, int64_t row, int col);
  void LayoutRows();

  // --- busy cursor, always balanced through BusyScope ---
  void PushBusyCursor();
  void PopBusyCursor();
  int BusyDepth() const { return busyDepth_; }
  class BusyScope {
   public:
    explicit BusyScope(DocumentBuffer& owner) : owner_(owner) { owner_.PushBusyCursor(); }
    ~BusyScope() { owner_.PopBusyCursor(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

   private:
    DocumentBuffer& owner_;
  };

 protected:
  // Marks the document changes this view makes itself: it moves its own
  // caret for them, so it only lays out rows when it hears of them.
  class OwnChange {
   public:
    explicit OwnChange(DocumentBuffer& owner) : owner_(owner) { ++owner_.ownChanges_; }
    ~OwnChange() { --owner_.ownChanges_; }
    OwnChange(const OwnChange&) = delete;
    OwnChange& operator=(const OwnChange&) = delete;

   private:
    DocumentBuffer& owner_;
  };

  // Fires OnChange, then the selection-changed signal.
  virtual void Changed();

  // The view's side of a document change.
  virtual void SelectionChanged() {}
  virtual void ShowBusyCursor() {}
  virtual void RestoreCursor() {}
  virtual void Invalidate() {}
  virtual void RowsLaidOut() {}
  virtual void MoveCaretToStart() {}
  virtual void PlaceCaretAfterRemoval(int64_t /*row*/, int /*col*/) {}
  virtual void ClearSelectionSilently() {}
  virtual void InsertModeChanged() {}
  // Another view changed [pos, pos + oldCount) into newCount bytes.
  virtual void OtherViewReplaced(int64_t /*pos*/, int64_t /*oldCount*/, int64_t /*newCount*/) {}

  // The raw state behind InsertMode, for the undo storage which restores
  // exactly what it recorded.
  bool InsertModeFlag() const { return insertMode_; }
  void SetInsertModeFlag(bool value);

 private:
  // --- what the document tells ---
  void BytesReplaced(int64_t pos, int64_t oldCount, int64_t newCount) override;
  void ContentReset() override;
  void StateChanged() override;
  void BusyChanged(bool busy) override;

  bool InsertModePermitted() const { return !ReadOnlyView() && allowInsertMode_ && !NoSizeChange(); }

  std::shared_ptr<Document> document_;
  mutable std::vector<uint8_t> window_;
  mutable int64_t windowStart_ = -1;
  mutable uint64_t windowRevision_ = 0;
  int ownChanges_ = 0;
  bool allowInsertMode_ = true;
  bool insertMode_ = false;
  int busyDepth_ = 0;
};

}  // namespace engine
