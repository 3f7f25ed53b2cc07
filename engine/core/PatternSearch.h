#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/CopyWithProgress.h"
#include "engine/core/DocumentBytes.h"
#include "engine/core/SearchPattern.h"

namespace engine {

// The outcome of a search: the match's start, -1 for none.
struct SearchResult {
  int64_t position = -1;
};

struct FindAllResult {
  std::vector<int64_t> positions;
};

// Searches a document's bytes for prepared patterns, reading them through the
// document's read interface; they must stay unchanged while a search runs.
// Matches that straddle the document's stored pieces are found like any other.
// A match at p means: table[data[p + k]] == bytes[k] for every k of the pattern.
//
// Positions below 0 count as 0. Progress, when an event is set, is reported
// with ProgressKind::Find and the percent of the searched range done, before
// each stretch of max(range / 500, kFindProgressChunk) bytes (the first at 0);
// setting cancel there ends the search with EOperationCancelled.
class PatternSearch {
 public:
  static constexpr int64_t kFindProgressChunk = int64_t{4} << 20;

  explicit PatternSearch(const DocumentBytes& bytes);

  void SetProgress(ProgressEvent onProgress, std::string name);

  // The first match starting at or after first that ends at or before last
  // (clamped to the last byte). Nothing is searched for an empty pattern or
  // when the pattern does not fit between first and last.
  SearchResult Find(const SearchPattern& pattern, int64_t last, int64_t first) const;

  // The match with the highest start in [first, lastStart] that lies wholly
  // within the data.
  SearchResult FindBackward(const SearchPattern& pattern, int64_t first, int64_t lastStart) const;

  // The matches Find gives one after another between first and last, each
  // next search starting right after the previous match, so matches never
  // overlap. onMatch sees them in order; on cancel the ones already seen must
  // be discarded by the caller.
  void ForEachMatch(const SearchPattern& pattern, int64_t first, int64_t last,
                    const std::function<void(int64_t position)>& onMatch) const;
  // The same matches collected (one int64_t each).
  FindAllResult FindAll(const SearchPattern& pattern, int64_t first, int64_t last) const;

 private:
  const DocumentBytes& bytes_;
  int64_t size_;
  ProgressEvent onProgress_;
  std::string name_;
};

}  // namespace engine
