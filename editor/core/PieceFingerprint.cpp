#include "editor/core/PieceFingerprint.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/AddedBytes.h"
#include "engine/core/EngineErrors.h"

namespace editor {

namespace {

using engine::Piece;

// Builds the stretch list, folding short typed stretches into the file
// stretches they repeat.
class StretchBuilder {
 public:
  void Add(Piece piece) {
    if (!stretches_.empty() && (Continues(stretches_.back(), piece) || RepeatsAfter(stretches_.back(), piece))) {
      stretches_.back().length += piece.length;
      return;
    }
    while (!stretches_.empty() && RepeatsBefore(stretches_.back(), piece)) {
      piece.offset -= stretches_.back().length;
      piece.length += stretches_.back().length;
      stretches_.pop_back();
      if (!stretches_.empty() && Continues(stretches_.back(), piece)) {
        stretches_.back().length += piece.length;
        return;
      }
    }
    stretches_.push_back(piece);
  }

  std::vector<Piece> Take() { return std::move(stretches_); }

 private:
  static bool Continues(const Piece& before, const Piece& after) {
    return before.source == after.source && before.offset + before.length == after.offset;
  }

  // A short stretch held in memory; typed bytes are appended whole, so one view covers it.
  static std::span<const uint8_t> ShortTyped(const Piece& piece) {
    if (piece.length > PieceFingerprint::kShortStretch) return {};
    const std::span<const uint8_t> view = piece.source->View(piece.offset, piece.length);
    return static_cast<int64_t>(view.size()) == piece.length ? view : std::span<const uint8_t>{};
  }

  // A source whose bytes at any position stay what they are. The typed-bytes
  // source leaves unused room between its blocks, and is itself what the
  // short stretches come from.
  static bool Comparable(const Piece& piece) {
    return dynamic_cast<const engine::AddedBytes*>(piece.source) == nullptr;
  }

  // Whether source holds typed at pos.
  bool Holds(const engine::ByteSource* source, int64_t pos, std::span<const uint8_t> typed) {
    const auto count = static_cast<int64_t>(typed.size());
    if (pos < 0 || pos + count > source->Size() || count > bytesLeft_ || comparisonsLeft_ == 0) return false;
    bytesLeft_ -= count;
    --comparisonsLeft_;
    buffer_.resize(typed.size());
    try {
      source->ReadAt(pos, buffer_);
    } catch (const engine::EReadError&) {
      // Unreadable here means only that no match is found; the checksum run
      // itself reads these bytes and reports the error.
      return false;
    }
    return std::memcmp(buffer_.data(), typed.data(), typed.size()) == 0;
  }

  bool RepeatsAfter(const Piece& before, const Piece& typed) {
    const std::span<const uint8_t> bytes = ShortTyped(typed);
    return !bytes.empty() && Comparable(before) && Holds(before.source, before.offset + before.length, bytes);
  }

  bool RepeatsBefore(const Piece& typed, const Piece& after) {
    const std::span<const uint8_t> bytes = ShortTyped(typed);
    return !bytes.empty() && Comparable(after) && Holds(after.source, after.offset - typed.length, bytes);
  }

  std::vector<Piece> stretches_;
  std::vector<uint8_t> buffer_;
  int64_t bytesLeft_ = PieceFingerprint::kMostComparedBytes;
  int comparisonsLeft_ = PieceFingerprint::kMostComparisons;
};

uint64_t Mix(uint64_t digest, uint64_t value) {
  digest ^= value + 0x9E3779B97F4A7C15ull + (digest << 6) + (digest >> 2);
  return digest;
}

}  // namespace

PieceFingerprint PieceFingerprint::Of(const engine::PieceSnapshot& snapshot, int64_t from, int64_t count) {
  StretchBuilder builder;
  snapshot.Pieces().ForEachPiece(from, from + count, [&](const Piece& piece, int64_t) {
    builder.Add(piece);
    return true;
  });
  PieceFingerprint fingerprint;
  fingerprint.stretches_ = builder.Take();
  std::vector<const engine::ByteSource*> named;
  for (const Piece& stretch : fingerprint.stretches_) {
    fingerprint.digest_ = Mix(Mix(Mix(fingerprint.digest_, reinterpret_cast<uintptr_t>(stretch.source)),
                                  static_cast<uint64_t>(stretch.offset)),
                              static_cast<uint64_t>(stretch.length));
    if (std::find(named.begin(), named.end(), stretch.source) == named.end()) named.push_back(stretch.source);
  }
  static const engine::SourceList kNoSources;
  const engine::SourceList& sources = snapshot.Sources() ? *snapshot.Sources() : kNoSources;
  for (const engine::ByteSource* source : named) {
    const auto held = std::find_if(sources.begin(), sources.end(), [&](const auto& s) { return s.get() == source; });
    if (held == sources.end()) {
      fingerprint.complete_ = false;
    } else {
      fingerprint.sources_.emplace_back(*held);
    }
  }
  return fingerprint;
}

bool PieceFingerprint::Alive() const {
  return complete_ && std::none_of(sources_.begin(), sources_.end(), [](const auto& s) { return s.expired(); });
}

}  // namespace editor
