#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ByteSource.h"
#include "engine/core/DocumentBytes.h"
#include "engine/core/PieceTree.h"

namespace engine {

// The sources a set of pieces reads from, kept alive by whoever holds them.
using SourceList = std::vector<std::shared_ptr<const ByteSource>>;

// A document's bytes as they were at one moment: its pieces and the sources
// they point into. A value: copying costs O(1), nothing it holds ever
// changes, and it stays valid while the table it came from is edited on,
// also when it is read on another thread (a checksum worker, say).
//
// The chunk walk hands in-memory runs of 1 MiB and more out in place and
// gathers everything else (file pieces, small pieces) into chunks of up to
// kChunkSize bytes read in large reads, so scans run at memory speed however
// finely the document is cut.
class PieceSnapshot final : public DocumentBytes {
 public:
  static constexpr size_t kChunkSize = size_t{4} << 20;
  static constexpr size_t kInPlaceSize = size_t{1} << 20;

  PieceSnapshot() = default;
  PieceSnapshot(PieceTree pieces, std::shared_ptr<const SourceList> sources);

  int64_t Size() const override { return pieces_.Size(); }
  // Raises what the sources raise (EReadError) when bytes cannot be read.
  bool ForEachChunk(int64_t from, int64_t to, const ChunkFn& fn) const override;

  const PieceTree& Pieces() const { return pieces_; }
  const std::shared_ptr<const SourceList>& Sources() const { return sources_; }

 private:
  PieceTree pieces_;
  std::shared_ptr<const SourceList> sources_;
};

}  // namespace engine
