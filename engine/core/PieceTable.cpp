/*
 * Keeps a document as a tree of pieces over its sources. Each edit builds a new tree and assigns
 * it only after its checks pass, so a failed check leaves the table unchanged. New bytes are
 * appended to added_, which stays the first entry of sources_. sources_ is replaced rather than
 * changed in place, so snapshots holding an older list keep every source they point into alive.
 */
#include "engine/core/PieceTable.h"

#include <algorithm>
#include <utility>

#include "engine/core/CachedSource.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/FileSource.h"
#include "engine/core/MemorySource.h"

namespace engine {

namespace {

void CheckRange(int64_t pos, int64_t count, int64_t size) {
  // Written as count > size - pos so a large count cannot overflow: with size 10 and pos 8, a
  // count of 2 passes and a count of 3 raises.
  if (pos < 0 || count < 0 || count > size - pos) throw EMPDatavisor(kOutOfBoundsMessage);
}

}  // namespace

PieceTable::PieceTable()
    : added_(std::make_shared<AddedBytes>()), sources_(std::make_shared<const SourceList>(SourceList{added_})) {}

// The source joins sources_, which keeps its bytes alive as long as the table or any snapshot
// holds the list.
PieceTable::PieceTable(std::shared_ptr<const ByteSource> source)
    : added_(std::make_shared<AddedBytes>()),
      sources_(std::make_shared<const SourceList>(SourceList{added_, source})),
      pieces_(Piece{.source = source.get(), .offset = 0, .length = source->Size()}) {}

PieceTable PieceTable::FromSource(std::shared_ptr<const ByteSource> source) { return PieceTable(std::move(source)); }

PieceTable PieceTable::OpenFile(const std::string& path) {
  return PieceTable(std::make_shared<CachedSource>(FileSource::Open(path)));
}

PieceTable PieceTable::FromMemory(std::vector<uint8_t> bytes, std::string name) {
  return PieceTable(std::make_shared<MemorySource>(std::move(bytes), std::move(name)));
}

PieceTree PieceTable::Add(const void* data, int64_t count) {
  // A zero count appends nothing and gives an empty tree, so inserting zero bytes leaves the bytes
  // as they were.
  if (count == 0) return {};
  const int64_t at = added_->Append({static_cast<const uint8_t*>(data), static_cast<size_t>(count)});
  return PieceTree(Piece{.source = added_.get(), .offset = at, .length = count});
}

void PieceTable::Insert(int64_t pos, const void* data, int64_t count) { Replace(pos, 0, data, count); }

void PieceTable::Remove(int64_t pos, int64_t count) {
  CheckRange(pos, count, Size());
  pieces_ = pieces_.Erase(pos, count);
}

void PieceTable::Replace(int64_t pos, int64_t oldCount, const void* data, int64_t newCount) {
  CheckRange(pos, oldCount, Size());
  if (newCount < 0) throw EMPDatavisor(kOutOfBoundsMessage);
  pieces_ = pieces_.Replace(pos, oldCount, Add(data, newCount));
}

void PieceTable::Overwrite(int64_t pos, const void* data, int64_t count) {
  CheckRange(pos, 0, Size());
  if (count < 0) throw EMPDatavisor(kOutOfBoundsMessage);
  // Only the bytes up to the end are replaced: with size 10, pos 8 and count 5, 2 bytes are
  // replaced and 3 are appended.
  Replace(pos, std::min(count, Size() - pos), data, count);
}

void PieceTable::ReplaceWithPieces(int64_t pos, int64_t oldCount, const PieceSnapshot& pieces) {
  CheckRange(pos, oldCount, Size());
  // The tree is built before Adopt and assigned after it, so if Replace throws, neither sources_
  // nor pieces_ changes.
  PieceTree replaced = pieces_.Replace(pos, oldCount, pieces.Pieces());
  Adopt(pieces.Sources());
  pieces_ = std::move(replaced);
}

PieceSnapshot PieceTable::Slice(int64_t pos, int64_t count) const {
  CheckRange(pos, count, Size());
  return {pieces_.Slice(pos, pos + count), sources_};
}

void PieceTable::Restore(const PieceSnapshot& snapshot) {
  Adopt(snapshot.Sources());
  pieces_ = snapshot.Pieces();
}

void PieceTable::Adopt(const std::shared_ptr<const SourceList>& sources) {
  // A null list or the table's own list adds nothing. Otherwise sources not yet known are
  // appended, and a new list is made only when one was added.
  if (!sources || sources == sources_) return;
  SourceList merged = *sources_;
  for (const auto& source : *sources) {
    if (std::find(merged.begin(), merged.end(), source) == merged.end()) merged.push_back(source);
  }
  if (merged.size() != sources_->size()) sources_ = std::make_shared<const SourceList>(std::move(merged));
}

}  // namespace engine
