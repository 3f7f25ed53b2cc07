#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/PieceSnapshot.h"

namespace editor {

// Where the bytes of a range come from: the stretches of sources (source,
// offset, length) that hold them, in order. Sources never change the bytes
// at a position they have handed out, so equal fingerprints mean equal bytes
// for as long as the sources live: a checksum can be found again by where its
// bytes come from, without reading them, also after an undo back to bytes
// seen before, or for the same bytes at another position.
//
// Undo puts small changes back as newly typed bytes; a short typed stretch
// that equals what the neighbouring file stretch holds next to it counts as
// part of that stretch, so that the fingerprint after the undo is the one
// from before the change.
class PieceFingerprint {
 public:
  // Typed stretches up to this size are compared with their neighbours; larger
  // undo steps keep their pieces and need no comparing.
  static constexpr int64_t kShortStretch = int64_t{64} << 10;
  // At most this many stretches and bytes are compared per fingerprint, so
  // that a document cut into very many pieces costs little more than a walk
  // of its pieces.
  static constexpr int kMostComparisons = 4096;
  static constexpr int64_t kMostComparedBytes = int64_t{1} << 20;

  PieceFingerprint() = default;
  // Of [from, from + count) of snapshot, clamped to its bytes.
  static PieceFingerprint Of(const engine::PieceSnapshot& snapshot, int64_t from, int64_t count);

  // Equal stretches. Meaningful while both are Alive().
  bool operator==(const PieceFingerprint& other) const {
    return digest_ == other.digest_ && stretches_ == other.stretches_;
  }
  // Whether every source it names still lives, so that no other source can
  // have come to the same address.
  bool Alive() const;
  const std::vector<engine::Piece>& Stretches() const { return stretches_; }

 private:
  std::vector<engine::Piece> stretches_;
  std::vector<std::weak_ptr<const engine::ByteSource>> sources_;
  uint64_t digest_ = 0;
  bool complete_ = true;  // false when a source was not among the snapshot's
};

}  // namespace editor
