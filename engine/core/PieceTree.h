#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/PieceNode.h"

namespace engine {

// The pieces of a document in order, as a persistent balanced tree (AVL,
// built on join) keyed by byte count: every operation leaves the tree it was
// called on unchanged and returns a new one that shares all untouched nodes.
// So a copy is a snapshot, costs O(1), and may be read on another thread
// while edits go on. Splitting, joining, inserting and erasing cost
// O(log n) in the number of pieces, whatever the order of the edits; the
// height stays below 1.45 log2(n + 2).
//
// Pieces that continue each other in one source (the bytes of a run of
// typing, or the two halves of a file piece once what was put between them
// is gone) are kept as one piece where they meet. Positions are checked:
// out-of-range arguments raise EMPDatavisor "Data position/length out of
// data bounds".
class PieceTree {
 public:
  // A piece as found at a document position.
  struct Located {
    Piece piece;
    int64_t position = 0;  // of the piece's first byte in the document
  };
  // Gets a piece cut to the walked range, and its document position; returns
  // false to stop the walk.
  using PieceFn = std::function<bool(const Piece& piece, int64_t position)>;

  PieceTree() = default;
  // One piece (none when its length is 0).
  explicit PieceTree(const Piece& piece);

  int64_t Size() const { return root_ ? root_->bytes : 0; }
  int64_t PieceCount() const { return root_ ? root_->pieces : 0; }
  int Height() const { return root_ ? root_->height : 0; }
  bool Empty() const { return !root_; }
  // Whether both share the same root, so hold the same pieces.
  bool SameAs(const PieceTree& other) const { return root_ == other.root_; }
  // The top node (nullptr when empty), for looking at the structure.
  const PieceNode* Root() const { return root_.get(); }

  // The pieces of [0, pos) and of [pos, Size()); a piece across pos is cut.
  std::pair<PieceTree, PieceTree> Split(int64_t pos) const;
  // The pieces of left followed by those of right.
  static PieceTree Concat(const PieceTree& left, const PieceTree& right);
  // The pieces of [from, to).
  PieceTree Slice(int64_t from, int64_t to) const;
  // The pieces of [pos, pos + count) replaced by those of with.
  PieceTree Replace(int64_t pos, int64_t count, const PieceTree& with) const;
  PieceTree Insert(int64_t pos, const PieceTree& pieces) const { return Replace(pos, 0, pieces); }
  PieceTree Insert(int64_t pos, const Piece& piece) const { return Replace(pos, 0, PieceTree(piece)); }
  PieceTree Erase(int64_t pos, int64_t count) const { return Replace(pos, count, PieceTree()); }

  // The piece holding the byte at pos (0 <= pos < Size()).
  Located Find(int64_t pos) const;
  // Hands the pieces overlapping [from, to) to fn in order, the first and last
  // cut to the range; from and to are clamped to the data. Returns false when
  // fn stopped the walk.
  bool ForEachPiece(int64_t from, int64_t to, const PieceFn& fn) const;

 private:
  explicit PieceTree(NodeRef root) : root_(std::move(root)) {}

  NodeRef root_;
};

}  // namespace engine
