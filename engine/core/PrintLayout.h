#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/CellPaintRules.h"
#include "engine/core/HexGrid.h"
#include "engine/core/PrintOptions.h"

namespace engine {

// One printed character's colours and whether it is emphasised.
struct CellAttributes {
  Rgb backColor = 0;
  Rgb fontColor = 0;
  bool highlight = false;
  bool operator==(const CellAttributes&) const = default;
};

// A printed line: one character per cell, every cell the same width.
struct PrintLine {
  std::u16string text;
  std::vector<CellAttributes> cells;

  void Add(char16_t ch, const CellAttributes& a);
  // A blank with the attributes of the cell before it.
  void AddGap(const CellAttributes& first);
  size_t Size() const { return text.size(); }
};

// The inclusive byte range a printout covers.
struct PrintRange {
  int64_t start = 0;
  int64_t end = -1;
  int64_t Bytes() const { return end - start + 1; }
};

// The layout decisions of a printout over a grid: the range, the lines as
// cells with attributes, the pages. No drawing happens here.
class PrintLayout {
 public:
  // The offset text of a position (the control's offset format and event).
  using OffsetText = std::function<std::string(int64_t position)>;
  // The character the character field shows for a byte.
  using CharOf = std::function<char16_t(uint8_t byte)>;

  // flags: selectionOnly is dropped when nothing is selected.
  PrintLayout(const HexGrid& grid, const ResolvedColors& colors, PrintFlags flags, OffsetText offsetText,
              CharOf charOf);

  const PrintFlags& Flags() const { return flags_; }
  PrintColorMode ColorMode() const { return ColorModeOf(flags_); }
  bool PrintsRuler() const { return flags_.includeRuler && grid_.ShowRuler(); }
  // The selection, the visible bytes or the whole document.
  PrintRange Range() const;
  // The range lines per page are measured over: never only the selection.
  PrintRange MeasureRange() const;
  // Lines per page: what fits, but no more than the measure range has rows.
  int64_t LinesPerPage(int linesThatFit) const;
  int64_t PageCount(int64_t linesPerPage) const;
  // First byte of a page (1-based); past Range().end when there is no such page.
  int64_t PageStart(int64_t page, int64_t linesPerPage) const;

  // Characters every printed offset is padded to.
  int OffsetWidth() const { return offsetWidth_; }
  PrintLine BuildDataLine(int64_t start, int64_t end) const;
  PrintLine BuildRulerLine() const;

 private:
  CellAttributes Plain() const;
  void AddCharGaps(PrintLine& line, int k, const CellAttributes& first) const;

  const HexGrid& grid_;
  const ResolvedColors& colors_;
  PrintFlags flags_;
  OffsetText offsetText_;
  CharOf charOf_;
  int offsetWidth_ = 0;
};

// UTF-8 text as UTF-16 code units (invalid bytes become U+FFFD).
std::u16string Utf8ToUtf16(const std::string& text);

}  // namespace engine
