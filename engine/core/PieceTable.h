#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AddedBytes.h"
#include "engine/core/ByteSource.h"
#include "engine/core/PieceSnapshot.h"
#include "engine/core/PieceTree.h"

namespace engine {

// A document's bytes as pieces of its sources: the opened file (or the bytes
// read whole from where there are no offsets) and the bytes typed or pasted
// since, which are appended to a source of their own. Opening reads nothing;
// an edit costs O(log n) in the number of pieces plus the new bytes, at any
// position of a document of any size.
//
// Undo keeps pieces, not bytes: Slice gives the pieces of a range before it
// is replaced, Snapshot the whole document; ReplaceWithPieces and Restore put
// them back, Restore in O(1).
//
// Positions and counts are checked before anything changes: a range that is
// not all data raises EMPDatavisor "Data position/length out of data bounds",
// and an operation that fails leaves the table as it was. Edits belong to one
// thread; snapshots may go anywhere.
class PieceTable {
 public:
  // An empty document.
  PieceTable();
  // All of source, as one piece.
  static PieceTable FromSource(std::shared_ptr<const ByteSource> source);
  // The file or block device at path, read through a small block cache;
  // raises EFOpenError as FileSource::Open does. The size is what the file
  // system reports: kernel files that claim none are for FromMemory.
  static PieceTable OpenFile(const std::string& path);
  // Bytes read whole beforehand (pipes, kernel files); name is how errors name them.
  static PieceTable FromMemory(std::vector<uint8_t> bytes, std::string name);

  PieceTable(PieceTable&&) noexcept = default;
  PieceTable& operator=(PieceTable&&) noexcept = default;
  PieceTable(const PieceTable&) = delete;
  PieceTable& operator=(const PieceTable&) = delete;

  int64_t Size() const { return pieces_.Size(); }
  int64_t PieceCount() const { return pieces_.PieceCount(); }

  // pos may be Size() (appending).
  void Insert(int64_t pos, const void* data, int64_t count);
  void Remove(int64_t pos, int64_t count);
  void Replace(int64_t pos, int64_t oldCount, const void* data, int64_t newCount);
  // Replaces count bytes from pos (which may be Size()); what goes past the
  // end lengthens the document.
  void Overwrite(int64_t pos, const void* data, int64_t count);
  void InsertPieces(int64_t pos, const PieceSnapshot& pieces) { ReplaceWithPieces(pos, 0, pieces); }
  void ReplaceWithPieces(int64_t pos, int64_t oldCount, const PieceSnapshot& pieces);

  PieceSnapshot Snapshot() const { return {pieces_, sources_}; }
  // The pieces of [pos, pos + count).
  PieceSnapshot Slice(int64_t pos, int64_t count) const;
  // Makes the document what snapshot holds.
  void Restore(const PieceSnapshot& snapshot);

 private:
  explicit PieceTable(std::shared_ptr<const ByteSource> source);
  // The piece of newly added bytes.
  PieceTree Add(const void* data, int64_t count);
  // Keeps the sources of pieces that came from elsewhere alive.
  void Adopt(const std::shared_ptr<const SourceList>& sources);

  std::shared_ptr<AddedBytes> added_;
  std::shared_ptr<const SourceList> sources_;
  PieceTree pieces_;
};

}  // namespace engine
