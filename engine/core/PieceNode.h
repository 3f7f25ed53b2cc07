#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <utility>

namespace engine {

class ByteSource;

// A stretch of a document: length bytes of source from offset on.
struct Piece {
  const ByteSource* source = nullptr;
  int64_t offset = 0;
  int64_t length = 0;

  bool operator==(const Piece&) const = default;
};

class PieceNode;

// Shared ownership of an immutable tree node. The count lives in the node,
// which keeps a node at one cache line; counting is atomic because snapshots
// are let go on other threads.
class NodeRef {
 public:
  NodeRef() = default;
  // Adopts a node just made (its count starts at one).
  explicit NodeRef(const PieceNode* node) : node_(node) {}
  NodeRef(const NodeRef& other);
  NodeRef(NodeRef&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}
  NodeRef& operator=(NodeRef other) noexcept {
    std::swap(node_, other.node_);
    return *this;
  }
  ~NodeRef();

  const PieceNode* get() const { return node_; }
  const PieceNode* operator->() const { return node_; }
  explicit operator bool() const { return node_ != nullptr; }
  bool operator==(const NodeRef& other) const { return node_ == other.node_; }

 private:
  const PieceNode* node_ = nullptr;
};

// A node of the balanced piece tree, never changed once made: an edit makes
// new nodes along one path and shares all the others. It knows the bytes,
// pieces and height of its subtree.
class PieceNode {
 public:
  PieceNode(NodeRef left, const Piece& piece, NodeRef right)
      : left(std::move(left)), right(std::move(right)), piece(piece) {
    const PieceNode* l = this->left.get();
    const PieceNode* r = this->right.get();
    bytes = piece.length + (l ? l->bytes : 0) + (r ? r->bytes : 0);
    pieces = 1 + (l ? l->pieces : 0) + (r ? r->pieces : 0);
    height = 1 + std::max(l ? l->height : 0, r ? r->height : 0);
  }

  mutable std::atomic<int32_t> refs{1};
  int32_t height;
  const NodeRef left;
  const NodeRef right;
  const Piece piece;
  int64_t bytes;   // of the subtree
  int64_t pieces;  // of the subtree
};

inline NodeRef::NodeRef(const NodeRef& other) : node_(other.node_) {
  if (node_) node_->refs.fetch_add(1, std::memory_order_relaxed);
}

inline NodeRef::~NodeRef() {
  if (node_ && node_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete node_;
}

}  // namespace engine
