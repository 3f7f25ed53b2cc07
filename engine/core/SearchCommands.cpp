#include "engine/core/SearchCommands.h"

#include <algorithm>

#include "engine/core/HexEditor.h"

namespace engine {

namespace {

PatternSearch SearchOver(const HexEditor& editor, const ProgressEvent& onProgress) {
  PatternSearch search(editor.Bytes());
  if (onProgress) search.SetProgress(onProgress, editor.FileName());
  return search;
}

void SelectFound(HexEditor& editor, int64_t position, int64_t length) {
  editor.SetSelStart(position + length - 1);
  editor.SetSelEnd(position);
}

// The next match from start on that lies wholly in readable sectors: a
// disk's unreadable sectors read as zeros, and what matches there is no match.
SearchResult FindReadable(const HexEditor& editor, const PatternSearch& search, const SearchPattern& pattern,
                          int64_t start) {
  const int64_t m = std::ssize(pattern.bytes);
  const int64_t last = editor.DataSize() - 1;
  SearchResult found = search.Find(pattern, last, start);
  while (found.position >= 0 && editor.Doc().UnreadableIn(found.position, found.position + m) > 0) {
    const int64_t sector = editor.Doc().SectorSize();
    start = editor.Doc().IsUnreadable(found.position) ? (found.position / sector + 1) * sector : found.position + 1;
    if (start > last) return {};
    found = search.Find(pattern, last, start);
  }
  return found;
}

// The matches Replace All replaces, on the bytes before any replacement.
// Each next search starts where the previous replacement ends: after the
// match once the document takes the replacement's length, or, when its size
// is fixed, after as many bytes as the replacement has.
FindAllResult MatchesToReplace(const HexEditor& editor, const PatternSearch& search, const SearchPattern& pattern,
                               int64_t replacementLength) {
  const int64_t last = editor.DataSize() - 1;
  if (!editor.NoSizeChange()) return search.FindAll(pattern, 0, last);
  FindAllResult result;
  for (int64_t start = 0;;) {
    const SearchResult found = FindReadable(editor, search, pattern, start);
    if (found.position < 0) return result;
    result.positions.push_back(found.position);
    start = found.position + replacementLength;
  }
}

// The bytes from the first match to the end of the last one after the
// replacements. A fixed-size document keeps the match's length: the
// replacement is cut to it, or fills only its start.
std::vector<uint8_t> ReplacedSpan(const HexEditor& editor, const std::vector<int64_t>& matches, int64_t matchLength,
                                  std::span<const uint8_t> replacement) {
  const DocumentBytes& bytes = editor.Bytes();
  const int64_t first = matches.front();
  const int64_t end = matches.back() + matchLength;
  std::vector<uint8_t> span;
  if (editor.NoSizeChange()) {
    span = bytes.ReadRange(first, end - first);
    const auto written = static_cast<size_t>(std::min<int64_t>(matchLength, std::ssize(replacement)));
    for (const int64_t q : matches) std::copy_n(replacement.begin(), written, span.begin() + (q - first));
    return span;
  }
  span.reserve(static_cast<size_t>(end - first) +
               matches.size() * static_cast<size_t>(std::max<int64_t>(0, std::ssize(replacement) - matchLength)));
  int64_t cursor = first;
  for (const int64_t q : matches) {
    const size_t kept = span.size();
    span.resize(kept + static_cast<size_t>(q - cursor));
    bytes.Read(cursor, std::span<uint8_t>(span).subspan(kept));
    span.insert(span.end(), replacement.begin(), replacement.end());
    cursor = q + matchLength;
  }
  return span;
}

}  // namespace

SearchPattern PrepareFor(const HexEditor& editor, const SearchData& data, const char* message) {
  SearchPattern pattern = PreparePattern(data.bytes, data.ignoreCase, data.isText,
                                         {.translation = editor.Translation(),
                                          .unicodeChars = editor.UnicodeChars(),
                                          .unicodeBigEndian = editor.UnicodeBigEndian()});
  if (pattern.bytes.size() % static_cast<size_t>(editor.BytesPerUnit()) != 0) throw ESearchRefused(message);
  return pattern;
}

SearchResult FindNext(HexEditor& editor, const SearchData& data, const ProgressEvent& onProgress) {
  int64_t start = std::max<int64_t>(0, editor.CaretPosition());
  // A one-byte pattern on its own selected match would find that match again.
  if (data.bytes.size() == 1 && editor.SelCount() == 1) ++start;
  if (start >= editor.DataSize()) return {};
  const SearchPattern pattern = PrepareFor(editor, data, kSearchSizeMessage);
  const int64_t m = std::ssize(pattern.bytes);
  const SearchResult found = FindReadable(editor, SearchOver(editor, onProgress), pattern, start);
  if (found.position >= 0) SelectFound(editor, found.position, m);
  return found;
}

SearchResult FindPrevious(HexEditor& editor, const SearchData& data, const ProgressEvent& onProgress) {
  const int64_t from = editor.SelCount() > 0 ? editor.Selection().low : std::max<int64_t>(0, editor.CaretPosition());
  if (from <= 0 || editor.DataSize() == 0) return {};
  const SearchPattern pattern = PrepareFor(editor, data, kSearchSizeMessage);
  const int64_t m = std::ssize(pattern.bytes);
  const PatternSearch search = SearchOver(editor, onProgress);
  SearchResult found = search.FindBackward(pattern, 0, from - 1);
  while (found.position > 0 && editor.Doc().UnreadableIn(found.position, found.position + m) > 0) {
    found = search.FindBackward(pattern, 0, found.position - 1);
  }
  if (found.position == 0 && editor.Doc().UnreadableIn(0, m) > 0) found = {};
  if (found.position >= 0) SelectFound(editor, found.position, m);
  return found;
}

ReplaceOutcome ReplaceMatches(HexEditor& editor, const SearchData& find, const SearchData& replacement, bool all,
                              const ProgressEvent& onProgress) {
  const SearchPattern pattern = PrepareFor(editor, find, kSearchSizeMessage);
  const SearchData literal{.bytes = replacement.bytes, .ignoreCase = false, .isText = replacement.isText};
  const std::vector<uint8_t> with = PrepareFor(editor, literal, kReplacementSizeMessage).bytes;
  const int64_t m = std::ssize(pattern.bytes);
  // Cutting or padding a replacement would leave half-replaced matches on a disk.
  if (editor.Doc().IsDevice() && std::ssize(with) != m) throw ESearchRefused(kDeviceReplacementMessage);
  const PatternSearch search = SearchOver(editor, onProgress);

  if (!all || (editor.NoSizeChange() && with.empty())) {
    // One match; a fixed-size document refuses removing it.
    const SearchResult found =
        FindReadable(editor, search, pattern, all ? 0 : std::max<int64_t>(0, editor.CaretPosition()));
    if (found.position < 0) return {.count = 0};
    if (with.empty() && editor.NoSizeChange()) {
      // Selected for the removal's own refusal.
      editor.SetSelStart(found.position);
      editor.SetSelEnd(found.position + m - 1);
      editor.DeleteSelection();
      return {.count = 1};
    }
    // The match's own range: a selection would widen to whole units when the
    // match does not start on a unit boundary.
    editor.ReplaceRange(with.data(), found.position, false, with.empty() ? "Remove Data" : "Replace", std::ssize(with),
                        m);
    editor.Seek(found.position, 0);
    editor.ResetSelection(true);
    return {.count = 1};
  }

  const FindAllResult matches = MatchesToReplace(editor, search, pattern, std::ssize(with));
  if (matches.positions.empty()) return {.count = 0};
  // One pass over the document, one undo step: replacing match by match
  // would move the rest of the document once per match.
  const std::vector<uint8_t> span = ReplacedSpan(editor, matches.positions, m, with);
  const int64_t first = matches.positions.front();
  const int64_t oldLength = matches.positions.back() + m - first;
  editor.ReplaceRange(span.data(), first, false, with.empty() ? "Remove Data" : "Replace", std::ssize(span), oldLength);
  const int64_t count = std::ssize(matches.positions);
  const int64_t growth = editor.NoSizeChange() ? 0 : std::ssize(with) - m;
  // The caret ends where the last replacement starts, as after replacing one by one.
  editor.Seek(matches.positions.back() + (count - 1) * growth, 0);
  editor.ResetSelection(true);
  return {.count = count};
}

}  // namespace engine
