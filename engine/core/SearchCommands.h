#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/CopyWithProgress.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/PatternSearch.h"

namespace engine {

class HexEditor;

inline constexpr const char* kSearchSizeMessage = "Size of data to search for must be a multiple of Bytes per unit";
inline constexpr const char* kReplacementSizeMessage = "Size of replacement data must be a multiple of Bytes per unit";
inline constexpr const char* kDeviceReplacementMessage =
    "A disk keeps its size: the replacement must have as many bytes as what it replaces";

// A prepared pattern that the editor's BytesPerUnit cannot take; nothing was searched.
class ESearchRefused : public EMPDatavisor {
 public:
  using EMPDatavisor::EMPDatavisor;
};

// What to search for, as the Find and Replace dialogs leave it: the bytes of
// the text (ANSI) or the bytes typed as hex.
struct SearchData {
  std::vector<uint8_t> bytes;
  bool ignoreCase = false;
  bool isText = true;
};

// The pattern for bytes under the editor's current character display, so a
// change of character set between two searches takes effect. Raises
// ESearchRefused (message) when its length is not a multiple of BytesPerUnit.
SearchPattern PrepareFor(const HexEditor& editor, const SearchData& data, const char* message);

// The search commands of a document window. Each searches the bytes as they
// are when it starts; progress goes to onProgress (ProgressKind::Find), and a
// cancelled command finds and changes nothing.

// Searches from the caret (one byte further when a one-byte pattern has
// exactly its one byte selected) to the end; a match is selected with the
// caret on its last byte, where the next search starts.
SearchResult FindNext(HexEditor& editor, const SearchData& data, const ProgressEvent& onProgress = {});
// The same backwards: the last match that starts before the selection (or
// the caret, without one), selected as FindNext selects.
SearchResult FindPrevious(HexEditor& editor, const SearchData& data, const ProgressEvent& onProgress = {});

struct ReplaceOutcome {
  int64_t count = 0;
};

// Replace: the first match from the caret is selected and replaced (removed
// for an empty replacement) as one undoable step. Replace All: every match
// from the start, each next search starting after the previous replacement,
// so a replacement that contains the pattern is never searched again. All
// replacements are made in one pass and undone as one step. On a disk a
// replacement of another length than the pattern is refused (ESearchRefused)
// before anything changes.
ReplaceOutcome ReplaceMatches(HexEditor& editor, const SearchData& find, const SearchData& replacement, bool all,
                              const ProgressEvent& onProgress = {});

}  // namespace engine
