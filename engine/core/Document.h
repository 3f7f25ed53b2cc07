#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/ChangeMarks.h"
#include "engine/core/CopyWithProgress.h"
#include "engine/core/DiskChange.h"
#include "engine/core/DocumentBytes.h"
#include "engine/core/DocumentObserver.h"
#include "engine/core/OpenedFile.h"
#include "engine/core/PieceTable.h"
#include "engine/core/SectorWrites.h"
#include "engine/core/Translation.h"
#include "engine/core/UndoDocument.h"
#include "engine/core/UndoStorage.h"
#include "engine/core/UnreadableSectors.h"
#include "engine/core/WriteTarget.h"

namespace engine {

// One document: its bytes, undo history, change marks, file name, state and
// revision, with loading and saving. Positions and sizes are 64-bit. It knows
// nothing of rows, columns, carets or selections: views observe it.
//
// The raw edits below change the bytes and tell the observers; they record no
// undo step. The editing commands of a view record their step in History()
// first, then make the raw edit.
class Document {
 public:
  Document();
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // --- reading ---
  int64_t Size() const { return table_.Size(); }
  // How every reader sees the bytes: in chunks, never as one block.
  const DocumentBytes& Bytes() const { return bytes_; }
  void Read(int64_t pos, std::span<uint8_t> out) const { bytes_.Read(pos, out); }
  uint8_t ByteAt(int64_t pos) const { return bytes_.ByteAt(pos); }
  // The bytes as they are now, unchanged by later edits; may be read on another thread.
  PieceSnapshot Snapshot() const { return table_.Snapshot(); }

  // --- raw edits; a refused one changes nothing ---
  void Write(int64_t pos, const void* src, int64_t count);
  // Grows by count at pos, copying src in; without src the new bytes are
  // zeros and the document does not count as written.
  void Insert(int64_t pos, const void* src, int64_t count);
  void Append(const void* src, int64_t count);
  void Remove(int64_t pos, int64_t count);
  // Cuts or extends the data at its end.
  void Resize(int64_t size);
  // Raises unless the document may grow by growth bytes (shrink when negative),
  // before anything is recorded: its size may neither pass the 64-bit
  // positions nor fall below zero.
  void Reserve(int64_t growth) const;
  // Moves [from, Size()) one nibble left or right, in place.
  void ShiftNibbles(int64_t from, bool left);
  // Converts [start, end] between character sets; beforeChange runs once the
  // conversion is known to change something. False when nothing changed.
  bool Convert(int64_t start, int64_t end, TranslationKind to, TranslationKind from,
               const std::function<void()>& beforeChange);

  // --- change marks (bits of bytes overwritten since load or save) ---
  const ChangeMarks& Marks() const { return marks_; }
  ChangeMarks& MutableMarks() { return marks_; }

  // --- state ---
  const std::string& FileName() const { return fileName_; }
  // The name a load or save in progress works on; empty otherwise.
  const std::string& ProcessingName() const { return processingName_; }
  bool Modified() const;
  bool ModifiedFlag() const { return modifiedFlag_; }
  void SetModifiedFlag(bool value);
  bool FileIsReadOnly() const { return fileIsReadOnly_; }
  // Counts every change of the bytes; equal revisions mean equal content.
  uint64_t Revision() const { return revision_; }
  // The file the document was loaded from or last saved to.
  const FileIdentity& LoadedIdentity() const { return loadedIdentity_; }

  // --- the file on disk ---
  // What another program did to the file the pieces read, or nothing.
  DiskChange ChangeOnDisk() const;
  // The user keeps what the document shows despite change (as observed by
  // ChangeOnDisk): saving under the document's name is no longer refused for
  // it, and writes a new file where the old one was replaced or deleted, as
  // long as every piece still reads bytes that are intact.
  void KeepDespite(const DiskChange& change);
  const DiskChange& KeptChange() const { return keptChange_; }

  // --- devices ---
  // A disk or partition opened as a document: its size is fixed, it opens
  // read-only (SetReadOnly(false) allows writing), and saving under its own
  // name writes the changed sectors in place (see SectorWrites.h).
  bool IsDevice() const { return sectorSize_ > 0; }
  int64_t SectorSize() const { return sectorSize_; }
  // The sectors that saving would write now; none for other documents.
  std::vector<SectorRun> ChangedSectorRuns() const;
  // Writes what the device holds now in those sectors into file (see SaveSectors).
  void SaveOldSectors(const std::string& file) const;
  // Shows a source read in sectors as OpenDevice shows a disk, without a
  // device to save to: for sources other than block devices (tests).
  void OpenSectors(std::shared_ptr<const ByteSource> disk, const std::string& name, int64_t sectorSize);
  // The sectors found unreadable so far: their bytes read as zeros.
  bool IsUnreadable(int64_t pos) const;
  int64_t UnreadableCount() const;
  // How many of them overlap [from, to).
  int64_t UnreadableIn(int64_t from, int64_t to) const;

  // --- properties ---
  bool CreateBackup() const { return createBackup_; }
  void SetCreateBackup(bool value) { createBackup_ = value; }
  const std::string& BackupExtension() const { return backupExtension_; }
  void SetBackupExtension(const std::string& value) { backupExtension_ = value; }
  int32_t MaxUndo() const { return maxUndo_; }
  void SetMaxUndo(int32_t value) { maxUndo_ = value; }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value);
  bool NoSizeChange() const { return noSizeChange_; }
  void SetNoSizeChange(bool value) { noSizeChange_ = value; }
  // Backup, undo, read-only and size rules as other has them.
  void TakeProperties(const Document& other);

  // --- files ---
  void NewDocument(const std::string& name);
  void LoadFromFile(const std::string& name, const ProgressEvent& onProgress);
  void LoadFromStream(ByteStream& stream, const ProgressEvent& onProgress);
  // Writes a new file beside the old one and renames it over it (see
  // AtomicFileWriter); raises EFolderNotWritable when only the folder stands
  // in the way, and refuses an existing read-only file under any name. Under
  // the document's own name it writes only the file that was loaded: a name
  // that now leads elsewhere is refused.
  void SaveToFile(const std::string& name, bool markSaved, const ProgressEvent& onProgress);
  // Writes straight into the existing file, with no temporary file and no
  // backup: for a folder that cannot be written. A failure or cancel part way
  // leaves the file partly rewritten; its message says where the copy of the
  // old content is.
  void SaveToFileInPlace(const std::string& name, bool markSaved, const ProgressEvent& onProgress);
  // Writes [start, start + count) to stream from its position on (see
  // WritePiecesToStream): Save Selection As, and the saves above.
  void SaveRangeToStream(ByteStream& stream, int64_t start, int64_t count, const ProgressEvent& onProgress);

  // --- undo ---
  // The history, acting on view: the view that records a step is the one
  // whose caret and selection it restores.
  UndoStorage& History(UndoView& view);
  const UndoStorage& History() const { return history_; }
  // How many ranges the history keeps as pieces.
  size_t KeptRanges() const { return kept_.size(); }
  // A view going away stops being the one the history acts on.
  void Forget(const UndoView& view);

  // --- observers ---
  void AddObserver(DocumentObserver& observer);
  void RemoveObserver(DocumentObserver& observer);

 private:
  // The pieces seen through the read interface, as they are at each call.
  class TableBytes final : public DocumentBytes {
   public:
    explicit TableBytes(const PieceTable& table) : table_(table) {}
    int64_t Size() const override { return table_.Size(); }
    bool ForEachChunk(int64_t from, int64_t to, const ChunkFn& fn) const override {
      return table_.Snapshot().ForEachChunk(from, to, fn);
    }

   private:
    const PieceTable& table_;
  };

  // The document as its history sees it: the bytes and marks are the
  // document's, the view is whichever view edits.
  class HistoryOwner final : public UndoDocument {
   public:
    explicit HistoryOwner(Document& document) : document_(document) {}
    UndoView* view = nullptr;

    int64_t DataSize() const override { return document_.Size(); }
    int32_t MaxUndo() const override { return document_.maxUndo_; }
    bool ReadOnlyView() const override { return document_.readOnly_; }
    bool NoSizeChange() const override { return document_.noSizeChange_; }
    void SetModifiedFlag(bool value) override { document_.SetModifiedFlag(value); }
    void ReadBytes(int64_t pos, std::span<uint8_t> out) const override { document_.Read(pos, out); }
    void WriteBytes(const void* src, int64_t pos, int64_t count) override { document_.Write(pos, src, count); }
    void InsertRoom(const void* src, int64_t count, int64_t pos) override { document_.Insert(pos, src, count); }
    void RemoveRange(int64_t start, int64_t endExclusive) override { document_.Remove(start, endExclusive - start); }
    void ResizeData(int64_t size) override { document_.Resize(size); }
    void ShiftNibbles(int64_t from, bool left) override { document_.ShiftNibbles(from, left); }
    int64_t KeepRange(int64_t pos, int64_t count) override;
    void PutKept(int64_t id, int64_t pos, int64_t count) override;
    void DropKept(int64_t id) override { document_.kept_.erase(id); }
    bool ChangeMark(int64_t pos) const override { return document_.marks_.Get(pos); }
    void SetChangeMark(int64_t pos, bool value) override;
    void TruncateChangeMarks(int64_t pos) override { document_.marks_.Truncate(pos); }

    UndoViewState CaptureUndoView() const override;
    void RestoreUndoView(const UndoViewState& state) override;
    UndoBookmarks CaptureBookmarks() const override;
    void RestoreBookmarks(const UndoBookmarks& bookmarks) override;
    void ShiftBookmarks(int64_t from, int64_t delta, int64_t sizeAfter) override;
    void DataShrunk() override;
    void UndoApplied() override;
    void RedoApplied() override;

   private:
    Document& document_;
  };

  // Tells the observers about long work, always paired.
  class BusyScope {
   public:
    explicit BusyScope(Document& document);
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

   private:
    Document& document_;
  };

  void CheckOverwrite() const;
  // Puts the content of file under its backup name when a backup is due (the
  // document modified, or evenUnmodified), as a hard link or, with copy or
  // where links fail, a copy; returns the backup name, or empty when none.
  std::string MakeBackup(const std::string& file, bool copy, bool evenUnmodified = false);
  // After a save under name (real: the file it led to): the document reads
  // from the written file from now on where that file is the one written.
  void MarkSaved(const std::string& name, const std::string& real, const FileIdentity& written);
  void CheckRange(int64_t pos, int64_t count) const;
  // Empties the document, runs fill to give it new content, and leaves it
  // clean and at its start; a failure leaves it empty and propagates.
  void ReplaceContent(const std::function<void()>& fill);
  // Opens a block device: lazily, read-only and fixed in size.
  void OpenDevice(const std::string& name, const ProgressEvent& onProgress);
  // Writes the changed sectors onto the device.
  void SaveToDevice(bool markSaved, const ProgressEvent& onProgress);
  // The changed sectors; with refuseUnknown, raises for an unreadable one
  // that is only partly new.
  std::vector<SectorRun> SectorsToWrite(const PieceSnapshot& snapshot, bool refuseUnknown) const;
  // Opens a file of known size without reading it: its pieces are read when shown.
  void OpenLazily(int fd, const std::string& name, const ProgressEvent& onProgress);
  // Whether the pieces still read from the opened file.
  bool ReadsOpenedFile() const;
  // Raises when the opened file changed under pieces that still read it.
  void CheckOpenedFileUnchanged() const;
  // Raises while the user has not yet chosen to keep the document despite a change on disk.
  void CheckChangeDecided() const;
  // Before the file the pieces read is rewritten in place: they read a copy from now on.
  void MoveOffFile(const std::string& copy);
  void Empty();

  void NotifyReplaced(int64_t pos, int64_t oldCount, int64_t newCount);
  void NotifyReset();
  void NotifyState();
  void NotifyBusy(bool busy);

  PieceTable table_;
  TableBytes bytes_{table_};
  // The file the pieces were opened from, while the document reads it.
  std::shared_ptr<OpenedFile> opened_;
  ChangeMarks marks_;
  // Ranges the history keeps as pieces, by id.
  std::unordered_map<int64_t, PieceSnapshot> kept_;
  int64_t nextKept_ = 0;
  HistoryOwner historyOwner_{*this};
  UndoStorage history_{historyOwner_};
  std::vector<DocumentObserver*> observers_;
  std::string fileName_ = "---";
  std::string processingName_;
  FileIdentity loadedIdentity_;
  // The change on disk the user chose to keep the document despite.
  DiskChange keptChange_;
  uint64_t revision_ = 0;
  bool modifiedFlag_ = false;
  bool fileIsReadOnly_ = true;
  bool createBackup_ = true;
  std::string backupExtension_ = ".bak";
  int32_t maxUndo_ = 1048576;
  bool readOnly_ = false;
  bool noSizeChange_ = false;
  // The logical sector size of an opened device; 0 for other documents.
  int64_t sectorSize_ = 0;
  std::shared_ptr<UnreadableSectors> unreadable_;
};

}  // namespace engine
