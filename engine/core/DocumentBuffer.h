#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/ChangeMarks.h"
#include "engine/core/CopyWithProgress.h"
#include "engine/core/DocumentBytes.h"
#include "engine/core/FileProbe.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/WriteTarget.h"

namespace engine {

// The document held by a hex-grid control: its bytes, file name, state flags,
// change marks, loading and saving. It knows nothing of widgets; the control
// overrides the protected hooks to repaint, move its caret and show the busy cursor.
class DocumentBuffer {
 public:
  DocumentBuffer();
  virtual ~DocumentBuffer();
  DocumentBuffer(const DocumentBuffer&) = delete;
  DocumentBuffer& operator=(const DocumentBuffer&) = delete;

  // --- state ---
  int32_t DataSize() const { return static_cast<int32_t>(store_.Size()); }
  bool Modified() const;
  bool ModifiedFlag() const { return modifiedFlag_; }
  void SetModifiedFlag(bool value) { modifiedFlag_ = value; }
  bool FileIsReadOnly() const { return fileIsReadOnly_; }
  const std::string& FileName() const { return fileName_; }
  const std::string& ProcessingName() const { return processingName_; }

  // --- properties ---
  bool CreateBackup() const { return createBackup_; }
  void SetCreateBackup(bool value) { createBackup_ = value; }
  const std::string& BackupExtension() const { return backupExtension_; }
  void SetBackupExtension(const std::string& value) { backupExtension_ = value; }
  int32_t MaxUndo() const { return maxUndo_; }
  void SetMaxUndo(int32_t value) { maxUndo_ = value; }
  bool ReadOnlyView() const { return readOnlyView_; }
  void SetReadOnlyView(bool value) { readOnlyView_ = value; }
  bool NoSizeChange() const { return noSizeChange_; }
  void SetNoSizeChange(bool value);
  bool AllowInsertMode() const { return allowInsertMode_; }
  void SetAllowInsertMode(bool value);
  bool InsertMode() const { return insertMode_ && InsertModePermitted(); }
  void SetInsertMode(bool value);

  ProgressEvent OnProgress;
  std::function<void()> OnChange;

  // --- documents and files ---
  void NewDocument(const std::string& name);
  void LoadFromFile(const std::string& name);
  void LoadFromStream(ByteStream& stream);
  // Writes a new file beside the old one and renames it over it (see
  // AtomicFileWriter); raises EFolderNotWritable when only the folder stands
  // in the way, and refuses an existing read-only file under any name. Under
  // the document's own name it writes only the file that was loaded: a name
  // that now leads elsewhere is refused.
  void SaveToFile(const std::string& name, bool markSaved);
  // Writes straight into the existing file, with no temporary file and no
  // backup: for a folder that cannot be written. A failure or cancel part way
  // leaves the file partly rewritten; its message says where the copy of the
  // old content is.
  void SaveToFileInPlace(const std::string& name, bool markSaved);
  void SaveToStream(ByteStream& stream);
  void SaveRangeToStream(ByteStream& stream, int32_t start, int32_t count);

  // --- bytes ---
  // How every reader outside the store sees the bytes.
  const DocumentBytes& Bytes() const { return bytes_; }
  uint8_t ReadByte(int32_t pos) const { return store_.Memory()[pos]; }
  void WriteByteRaw(int32_t pos, uint8_t value) { store_.Memory()[pos] = value; }
  void ReadBytes(void* dest, int32_t pos, int32_t count) const;
  virtual void WriteBytes(const void* src, int32_t pos, int32_t count);
  uint8_t* DataPointer() { return store_.Memory(); }
  const uint8_t* DataPointer() const { return store_.Memory(); }
  MemoryStream& Store() { return store_; }

  bool IsByteChanged(int32_t pos) const;
  void SetChangeMark(int32_t pos, bool value);
  const ChangeMarks& Marks() const { return changeMarks_; }

  // --- primitives of the editing commands ---
  void AppendBytes(const void* src, int32_t count);
  void InsertRoom(const void* src, int32_t count, int32_t pos);
  void RemoveRange(int32_t start, int32_t endExclusive, int32_t row, int32_t col);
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
  // Refuses to overwrite a file held as read-only.
  virtual void CheckOverwrite();
  // Puts the content of file (FileName, or what it links to) under its backup
  // name when a backup is due (the document modified, or evenUnmodified), as a hard link or, with copy or where links
  // fail, a copy; returns the backup name, or empty when none was made.
  std::string MakeBackup(const std::string& file, bool copy, bool evenUnmodified = false);
  // The file the document was loaded from or last saved to.
  const FileIdentity& LoadedIdentity() const { return loadedIdentity_; }
  // Fires OnChange, then the selection-changed signal.
  virtual void Changed();

  // Hooks for the control around this document.
  virtual void SelectionChanged() {}
  virtual void ShowBusyCursor() {}
  virtual void RestoreCursor() {}
  virtual void Invalidate() {}
  virtual void RowsLaidOut() {}
  virtual void MoveCaretToStart() {}
  virtual void PlaceCaretAfterRemoval(int32_t /*row*/, int32_t /*col*/) {}
  virtual void ClearSelectionSilently() {}
  virtual void InsertModeChanged() {}
  // The undo storage empties its history here.
  virtual void EmptyUndoHistory() {}
  virtual bool UndoGroupOpen() const { return false; }

  // The raw state behind InsertMode and IsByteChanged, for the undo storage
  // which restores exactly what it recorded.
  bool InsertModeFlag() const { return insertMode_; }
  void SetInsertModeFlag(bool value);
  ChangeMarks& RawMarks() { return changeMarks_; }

 private:
  // The store seen through the read interface: one piece, in place.
  class StoreBytes final : public DocumentBytes {
   public:
    explicit StoreBytes(const MemoryStream& store) : store_(store) {}
    int64_t Size() const override { return store_.Size(); }
    bool ForEachChunk(int64_t from, int64_t to, const ChunkFn& fn) const override {
      return MemoryBytes(store_.Memory(), store_.Size()).ForEachChunk(from, to, fn);
    }

   private:
    const MemoryStream& store_;
  };

  bool InsertModePermitted() const { return !readOnlyView_ && allowInsertMode_ && !noSizeChange_; }
  void GrowBy(int32_t count);
  // After a save that marks the document saved under name.
  void MarkSaved(const std::string& name, const FileIdentity& written);

  MemoryStream store_;
  StoreBytes bytes_{store_};
  ChangeMarks changeMarks_;
  std::string fileName_ = "---";
  std::string processingName_;
  FileIdentity loadedIdentity_;
  bool modifiedFlag_ = false;
  bool fileIsReadOnly_ = true;
  bool createBackup_ = true;
  std::string backupExtension_ = ".bak";
  int32_t maxUndo_ = 1048576;
  bool readOnlyView_ = false;
  bool noSizeChange_ = false;
  bool allowInsertMode_ = true;
  bool insertMode_ = false;
  int busyDepth_ = 0;
};

}  // namespace engine
