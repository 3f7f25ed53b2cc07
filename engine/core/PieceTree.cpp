/*
 * Implements the persistent piece tree as a join-based AVL tree: every edit is built from SplitAt
 * and Join, which allocate new nodes along one path and reuse all untouched subtrees. Split, Slice
 * and Replace cut the tree at byte positions with SplitAt. Concat and Replace glue the parts back
 * with ConcatNodes, which merges a piece with the next one when they meet in the same source. Find
 * descends by left-subtree byte counts, and ForEachPiece walks the pieces in order, trimming the
 * first and last ones to the range. The public methods check their arguments with Check before
 * touching any node.
 */
#include "engine/core/PieceTree.h"

#include <algorithm>
#include <utility>

#include "engine/core/EngineErrors.h"

namespace engine {

namespace {

// A null subtree counts as height 0 and 0 bytes, so leaves and one-sided nodes need no special
// cases.
int Height(const NodeRef& n) { return n ? n->height : 0; }
int64_t Bytes(const NodeRef& n) { return n ? n->bytes : 0; }

// New nodes are made only here, and no code in this file writes to an existing node, which is what
// keeps older trees unchanged.
NodeRef Make(NodeRef left, const Piece& piece, NodeRef right) {
  return NodeRef(new PieceNode(std::move(left), piece, std::move(right)));
}

// Builds two new nodes instead of relinking, so n and its children stay as they were; n->right
// must be non-null.
NodeRef RotateLeft(const NodeRef& n) {
  const PieceNode* r = n->right.get();
  return Make(Make(n->left, n->piece, r->left), r->piece, r->right);
}

NodeRef RotateRight(const NodeRef& n) {
  const PieceNode* l = n->left.get();
  return Make(l->left, l->piece, Make(l->right, n->piece, n->right));
}

// Join of a left tree more than one taller than the right one: goes down the
// right spine to where the right tree fits, and rebalances on the way up.
NodeRef JoinRight(const NodeRef& left, const Piece& piece, const NodeRef& right) {
  const NodeRef& c = left->right;
  // c is the spine node where right fits; t can then be up to two taller than left->left, and in
  // that case the double rotation (right at t, left at the top) restores balance.
  if (Height(c) <= Height(right) + 1) {
    NodeRef t = Make(c, piece, right);
    if (Height(t) <= Height(left->left) + 1) return Make(left->left, left->piece, std::move(t));
    return RotateLeft(Make(left->left, left->piece, RotateRight(t)));
  }
  // Deeper on the spine, the recursive result grows by at most one, so one left rotation is enough
  // when it unbalances this level.
  NodeRef t = JoinRight(c, piece, right);
  const bool balanced = Height(t) <= Height(left->left) + 1;
  NodeRef joined = Make(left->left, left->piece, std::move(t));
  return balanced ? joined : RotateLeft(joined);
}

// Mirror of JoinRight: goes down the left spine of a right tree more than one taller than left.
NodeRef JoinLeft(const NodeRef& left, const Piece& piece, const NodeRef& right) {
  const NodeRef& c = right->left;
  if (Height(c) <= Height(left) + 1) {
    NodeRef t = Make(left, piece, c);
    if (Height(t) <= Height(right->right) + 1) return Make(std::move(t), right->piece, right->right);
    return RotateRight(Make(RotateLeft(t), right->piece, right->right));
  }
  NodeRef t = JoinLeft(left, piece, c);
  const bool balanced = Height(t) <= Height(right->right) + 1;
  NodeRef joined = Make(std::move(t), right->piece, right->right);
  return balanced ? joined : RotateRight(joined);
}

// The pieces of left, then piece, then those of right, balanced.
NodeRef Join(const NodeRef& left, const Piece& piece, const NodeRef& right) {
  // For example, heights 5 and 2 go to JoinRight, while heights 3 and 2 are close enough for a
  // plain node.
  if (Height(left) > Height(right) + 1) return JoinRight(left, piece, right);
  if (Height(right) > Height(left) + 1) return JoinLeft(left, piece, right);
  return Make(left, piece, right);
}

std::pair<NodeRef, NodeRef> SplitAt(const NodeRef& t, int64_t pos) {
  // At either end the whole tree is returned as one half, shared without new nodes.
  if (!t || pos <= 0) return {NodeRef(), t};
  if (pos >= t->bytes) return {t, NodeRef()};
  const Piece& p = t->piece;
  const int64_t leftBytes = Bytes(t->left);
  // When pos equals leftBytes, the left subtree is split at its end and returned whole, so piece p
  // goes to the right half uncut.
  if (pos <= leftBytes) {
    auto [a, b] = SplitAt(t->left, pos);
    return {std::move(a), Join(b, p, t->right)};
  }
  const int64_t rightStart = leftBytes + p.length;
  if (pos >= rightStart) {
    auto [a, b] = SplitAt(t->right, pos - rightStart);
    return {Join(t->left, p, a), std::move(b)};
  }
  // The piece straddles pos, so cut lies in 1..length-1; with a left subtree of 10 bytes, a 6-byte
  // piece at source offset 500 and pos 13, cut is 3 and the halves are offset 500 length 3 and
  // offset 503 length 3.
  const int64_t cut = pos - leftBytes;
  return {Join(t->left, {.source = p.source, .offset = p.offset, .length = cut}, NodeRef()),
          Join(NodeRef(), {.source = p.source, .offset = p.offset + cut, .length = p.length - cut}, t->right)};
}

// t must be non-null; the rightmost piece is removed and the rest is rejoined balanced.
std::pair<NodeRef, Piece> SplitLast(const NodeRef& t) {
  if (!t->right) return {t->left, t->piece};
  auto [rest, last] = SplitLast(t->right);
  return {Join(t->left, t->piece, rest), last};
}

std::pair<Piece, NodeRef> SplitFirst(const NodeRef& t) {
  if (!t->left) return {t->piece, t->right};
  auto [first, rest] = SplitFirst(t->left);
  return {first, Join(rest, t->piece, t->right)};
}

// Reads the leftmost piece without building anything; n must be non-null.
const Piece& First(const PieceNode* n) {
  while (n->left) n = n->left.get();
  return n->piece;
}

bool Continues(const Piece& a, const Piece& b) { return a.source == b.source && a.offset + a.length == b.offset; }

// Concatenation through the last piece of a; pieces that continue each other
// across the seam become one.
NodeRef ConcatNodes(const NodeRef& a, const NodeRef& b) {
  if (!a) return b;
  if (!b) return a;
  // For example, a last piece {s, offset 100, length 5} and a first piece {s, offset 105, length
  // 3} become one piece {s, 100, 8}.
  auto [rest, last] = SplitLast(a);
  if (!Continues(last, First(b.get()))) return Join(rest, last, b);
  auto [first, tail] = SplitFirst(b);
  return Join(rest, {.source = last.source, .offset = last.offset, .length = last.length + first.length}, tail);
}

// start is the document position of the first byte of n's subtree; the left side is skipped when
// from is at or past this piece, the right side when to ends inside it, and a false from fn stops
// every level.
bool Walk(const PieceNode* n, int64_t start, int64_t from, int64_t to, const PieceTree::PieceFn& fn) {
  if (!n) return true;
  const int64_t pieceStart = start + Bytes(n->left);
  const int64_t pieceEnd = pieceStart + n->piece.length;
  if (from < pieceStart && !Walk(n->left.get(), start, from, to, fn)) return false;
  if (from < pieceEnd && to > pieceStart) {
    const int64_t a = std::max(from, pieceStart);
    const int64_t b = std::min(to, pieceEnd);
    // For example, a piece at position 20 with length 10 and source offset 500, walked over [25,
    // 40), reaches fn as offset 505, length 5, at position 25.
    const Piece cut{.source = n->piece.source, .offset = n->piece.offset + (a - pieceStart), .length = b - a};
    if (!fn(cut, a)) return false;
  }
  return to <= pieceEnd || Walk(n->right.get(), pieceEnd, from, to, fn);
}

void Check(bool fits) {
  if (!fits) throw EMPDatavisor(kOutOfBoundsMessage);
}

}  // namespace

// Negative offsets or lengths raise; a zero length gives an empty tree, so Empty() and Size() == 0
// agree.
PieceTree::PieceTree(const Piece& piece) {
  Check(piece.offset >= 0 && piece.length >= 0);
  if (piece.length > 0) root_ = Make(NodeRef(), piece, NodeRef());
}

std::pair<PieceTree, PieceTree> PieceTree::Split(int64_t pos) const {
  // pos may equal Size(), which gives an empty right half.
  Check(pos >= 0 && pos <= Size());
  auto [a, b] = SplitAt(root_, pos);
  return {PieceTree(std::move(a)), PieceTree(std::move(b))};
}

PieceTree PieceTree::Concat(const PieceTree& left, const PieceTree& right) {
  return PieceTree(ConcatNodes(left.root_, right.root_));
}

PieceTree PieceTree::Slice(int64_t from, int64_t to) const {
  Check(from >= 0 && from <= to && to <= Size());
  // Cuts at to first and keeps the left part, then cuts that at from and keeps the right part.
  return PieceTree(SplitAt(SplitAt(root_, to).first, from).second);
}

PieceTree PieceTree::Replace(int64_t pos, int64_t count, const PieceTree& with) const {
  // The bound is written as a subtraction, so pos + count is never computed.
  Check(pos >= 0 && count >= 0 && count <= Size() - pos);
  // Returns the same root, so SameAs holds between the result and this tree.
  if (count == 0 && with.Empty()) return *this;
  auto [head, rest] = SplitAt(root_, pos);
  const NodeRef tail = SplitAt(rest, count).second;
  // Both seams go through ConcatNodes, so pieces that continue each other around the replaced
  // range merge.
  return PieceTree(ConcatNodes(ConcatNodes(head, with.root_), tail));
}

PieceTree::Located PieceTree::Find(int64_t pos) const {
  // pos < Size() means the tree is non-empty and the loop always reaches a piece before n could
  // become null.
  Check(pos >= 0 && pos < Size());
  const PieceNode* n = root_.get();
  int64_t start = 0;
  for (;;) {
    const int64_t pieceStart = start + Bytes(n->left);
    if (pos < pieceStart) {
      n = n->left.get();
    } else if (pos >= pieceStart + n->piece.length) {
      start = pieceStart + n->piece.length;
      n = n->right.get();
    } else {
      return {.piece = n->piece, .position = pieceStart};
    }
  }
}

bool PieceTree::ForEachPiece(int64_t from, int64_t to, const PieceFn& fn) const {
  // Out-of-range bounds are pulled in: a negative from becomes 0, and a to below from becomes
  // from, which gives an empty walk that returns true.
  from = std::clamp<int64_t>(from, 0, Size());
  to = std::clamp<int64_t>(to, from, Size());
  if (from == to) return true;
  return Walk(root_.get(), 0, from, to, fn);
}

}  // namespace engine
