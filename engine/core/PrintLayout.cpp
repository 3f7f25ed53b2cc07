/*
 * Turns the grid's state into printable lines of attributed cells and decides which bytes go on
 * which page. BuildDataLine lays out one row's offset, hex digits and characters with per-cell
 * colours and emphasis, and BuildRulerLine lays out the matching ruler; both insert gaps by the
 * same block, column and ruler-unit rules, so ruler marks line up with the data. Range,
 * LinesPerPage, PageCount and PageStart work together: lines per page are measured over
 * MeasureRange, while pages are counted over Range. The grid and colours are held by reference and
 * must outlive the layout.
 */
#include "engine/core/PrintLayout.h"

#include <algorithm>

#include "engine/core/EngineErrors.h"
#include "engine/core/PrintPageMath.h"

namespace engine {

using Role = GridColors::Role;

void PrintLine::Add(char16_t ch, const CellAttributes& a) {
  text += ch;
  cells.push_back(a);
}

// A gap takes the previous cell's attributes, so a coloured or emphasised run continues across it;
// first is used only on an empty line.
void PrintLine::AddGap(const CellAttributes& first) { Add(u' ', cells.empty() ? first : cells.back()); }

std::u16string Utf8ToUtf16(const std::string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte sets how many continuation bytes follow; a stray continuation byte or a lead
    // of 0xF8 and up gives -1 and counts as invalid.
    int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    char32_t code = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
    // A sequence cut off by the end of the text is invalid; on failure only one byte is consumed,
    // so the following bytes are decoded again on their own.
    bool valid = extra >= 0 && i + static_cast<size_t>(extra) < text.size();
    for (int k = 1; valid && k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      valid = (cc & 0xC0) == 0x80;
      // For example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
      code = code << 6 | (cc & 0x3F);
    }
    if (!valid) {
      out += u'\uFFFD';
      ++i;
      continue;
    }
    i += static_cast<size_t>(extra) + 1;
    // For example, U+1F600 minus 0x10000 is 0xF600, which gives the pair D83D DE00.
    if (code >= 0x10000) {
      code -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (code >> 10));
      out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      out += static_cast<char16_t>(code);
    }
  }
  return out;
}

PrintLayout::PrintLayout(const HexGrid& grid, const ResolvedColors& colors, PrintFlags flags, OffsetText offsetText,
                         CharOf charOf)
    : grid_(grid), colors_(colors), flags_(flags), offsetText_(std::move(offsetText)), charOf_(std::move(charOf)) {
  if (grid_.SelCount() == 0) flags_.selectionOnly = false;
  // Measured on the text for DataSize(); BuildDataLine left-pads shorter offsets with blanks to
  // this width.
  offsetWidth_ = static_cast<int>(Utf8ToUtf16(offsetText_(grid_.DataSize())).size());
}

PrintRange PrintLayout::MeasureRange() const {
  const int64_t size = grid_.DataSize();
  if (flags_.currentViewOnly) {
    const int64_t bpr = grid_.BytesPerRow();
    // kFirstDataRow turns the grid's top row into a data row; with 16 bytes per row and a top row
    // three data rows down, first is 48.
    const int64_t first = (grid_.TopRow() - kFirstDataRow) * bpr;
    const int64_t last = std::min(size, first + grid_.VisibleRowCount() * bpr) - 1;
    // When first lies past the data, start becomes size and end size - 1, which gives zero bytes.
    return {std::min(first, size), last};
  }
  // An empty document gives {0, -1}, which is zero bytes.
  return {0, size - 1};
}

PrintRange PrintLayout::Range() const {
  if (flags_.selectionOnly) return {grid_.Selection().low, grid_.Selection().high};
  return MeasureRange();
}

int64_t PrintLayout::LinesPerPage(int linesThatFit) const {
  const PrintRange r = MeasureRange();
  if (r.Bytes() <= 0) return 0;
  // Rows round up, so 33 bytes at 16 per row are 3 rows, and LinesPerPage(50) then returns 3.
  const int64_t rows = (r.Bytes() + grid_.BytesPerRow() - 1) / grid_.BytesPerRow();
  return std::min<int64_t>(linesThatFit, rows);
}

int64_t PrintLayout::PageCount(int64_t linesPerPage) const {
  return CountPages(Range().Bytes(), grid_.BytesPerRow(), linesPerPage);
}

int64_t PrintLayout::PageStart(int64_t page, int64_t linesPerPage) const {
  // For example, with the range starting at 0, 40 lines per page and 16 bytes per row, page 3
  // starts at 1280.
  return Range().start + linesPerPage * grid_.BytesPerRow() * (page - 1);
}

CellAttributes PrintLayout::Plain() const { return {colors_[Role::Background], colors_.fontColor, false}; }

PrintLine PrintLayout::BuildDataLine(int64_t start, int64_t end) const {
  PrintLine line;
  const int bpr = grid_.BytesPerRow();
  // Kept at least 1, so the modulo in the loop below never divides by zero.
  const int bpc = std::max(1, grid_.BytesPerColumn());
  const int bpb = grid_.BytesPerBlock();
  // The colour choices follow the flag even in monochrome, where the drawing
  // ignores the colours but keeps the emphasis.
  const bool back = flags_.useBackgroundColor;
  const bool charField = grid_.InCharField();
  const CellAttributes plain = Plain();
  const int64_t caretRow = grid_.Row() - kFirstDataRow;

  // Offset.
  std::u16string offset = Utf8ToUtf16(offsetText_(start));
  if (static_cast<int>(offset.size()) < offsetWidth_) {
    offset.insert(0, static_cast<size_t>(offsetWidth_) - offset.size(), u' ');
  }
  // The colon goes only where the cells carry no colours of their own to set
  // the offset apart: a monochrome printout keeps it whatever the background choice.
  const bool colon = ColorMode() != PrintColorMode::Background;
  if (colon) offset += u':';
  CellAttributes offsetAttr = plain;
  // start / bpr is the line's data row, compared with the caret's.
  offsetAttr.highlight = start / bpr == caretRow;
  if (back) {
    if (offsetAttr.highlight) {
      offsetAttr.fontColor = colors_[Role::CurrentOffset];
      offsetAttr.backColor = colors_[Role::CurrentOffsetBackground];
      // On background colours the caret's offset is marked by its colours; emphasis stays only in
      // monochrome.
      offsetAttr.highlight = flags_.monochrome;
    } else {
      offsetAttr.fontColor = colors_[Role::Offset];
      offsetAttr.backColor = colors_[Role::OffsetBackGround];
    }
  }
  for (char16_t ch : offset) line.Add(ch, offsetAttr);
  // In background mode the blank after the offset is plain, so the offset's coloured cells end at
  // the offset text.
  line.Add(u' ', back ? plain : offsetAttr);

  // Hexadecimal digits.
  const char* digits = grid_.HexDigits();
  Rgb columnColor = colors_[Role::OddColumn];
  // The field holding the caret gets the active background, and the other field the normal one.
  const Rgb hexBack = charField ? colors_[Role::Background] : colors_[Role::ActiveFieldBackground];
  for (int k = 1; k <= bpr; ++k) {
    const int64_t p = start + k - 1;
    // Cells past end stay blank but keep the selection emphasis and the column colour.
    CellAttributes a{hexBack, columnColor, grid_.IsSelected(p)};
    if (p <= end) {
      const uint8_t b = grid_.ReadByte(p);
      if (grid_.IsByteChanged(p))
        a.fontColor = colors_[Role::ChangedText], a.backColor = colors_[Role::ChangedBackground];
      char16_t high = static_cast<char16_t>(digits[b >> 4]);
      char16_t low = static_cast<char16_t>(digits[b & 0xF]);
      if (grid_.SwapNibbles()) std::swap(high, low);
      line.Add(high, a);
      line.Add(low, a);
    } else {
      line.Add(u' ', a);
      line.Add(u' ', a);
    }
    // No gaps follow the last byte of the row.
    if (k == bpr) break;
    // A byte that ends both a block and a column gets two gaps; with 4 bytes per block and 2 per
    // column, byte 4 is followed by two blanks.
    if (bpb > 1 && k % bpb == 0) line.AddGap(plain);
    if (k % bpc == 0) {
      line.AddGap(plain);
      // The column colour alternates at each column boundary.
      columnColor = columnColor == colors_[Role::OddColumn] ? colors_[Role::EvenColumn] : colors_[Role::OddColumn];
    }
  }
  // Two blanks separate the hex part from the character part.
  line.Add(u' ', plain);
  line.Add(u' ', plain);

  // Characters.
  const Rgb charBack = charField ? colors_[Role::ActiveFieldBackground] : colors_[Role::Background];
  if (!grid_.UnicodeChars()) {
    for (int k = 1; k <= bpr; ++k) {
      const int64_t p = start + k - 1;
      CellAttributes a{charBack, colors_.fontColor, grid_.IsSelected(p)};
      char16_t ch = u' ';
      if (p <= end) {
        const auto at = p;
        ch = charOf_(grid_.ReadByte(at));
        if (grid_.IsByteChanged(at)) a.fontColor = colors_[Role::ChangedText], a.backColor = colors_[Role::ChangedBackground];
      }
      line.Add(ch, a);
      if (k < bpr) AddCharGaps(line, k, plain);
    }
  } else {
    // In Unicode mode each two bytes print as one character.
    const int pairs = bpr / 2;
    const int64_t size = grid_.DataSize();
    for (int j = 0; j < pairs; ++j) {
      const int64_t p = start + 2 * j;
      CellAttributes a{charBack, colors_.fontColor, grid_.IsSelected(p)};
      char16_t ch = u' ';
      if (p <= end) {
        const auto at = p;
        // The second byte is read only if it exists in the data; without it UnicodePairCell is
        // told there is no second byte.
        const bool pair = p + 1 < size;
        const UnicodeCell cell = UnicodePairCell({.first = grid_.ReadByte(at),
                                                  .second = pair ? grid_.ReadByte(at + 1) : uint8_t{0},
                                                  .hasSecond = pair,
                                                  .bigEndian = grid_.UnicodeBigEndian(),
                                                  .firstChanged = grid_.IsByteChanged(at),
                                                  .secondChanged = pair && grid_.IsByteChanged(at + 1),
                                                  .maskChar = grid_.MaskChar()});
        ch = cell.shown;
        if (cell.changed) {
          a.fontColor = colors_[Role::ChangedText];
          a.backColor = colors_[Role::ChangedBackground];
        }
      }
      line.Add(ch, a);
      // Gaps are counted in bytes, so the pair j ends at byte 2 * (j + 1).
      if (j + 1 < pairs) AddCharGaps(line, 2 * (j + 1), plain);
    }
  }
  return line;
}

// The gaps of the character part after its k-th byte.
void PrintLayout::AddCharGaps(PrintLine& line, int k, const CellAttributes& first) const {
  // k is the number of bytes printed so far; for example, with a ruler unit of 4 and one-byte
  // characters, gaps follow bytes 4 and 8.
  const int bpb = grid_.BytesPerBlock();
  const int unit = grid_.RulerUnit();
  if (grid_.SeparateBlocksInCharField() && bpb > 1 && k % bpb == 0) line.AddGap(first);
  const int single = grid_.UnicodeChars() ? 2 : 1;
  // No unit gap is added when the ruler unit equals one character's byte width, since every
  // character would then be followed by a gap.
  if (unit != single && unit > 0 && k % unit == 0) line.AddGap(first);
}

PrintLine PrintLayout::BuildRulerLine() const {
  PrintLine line;
  const bool back = flags_.useBackgroundColor;
  const int bpb = grid_.BytesPerBlock();
  const int bpc = std::max(1, grid_.BytesPerColumn());
  const CellAttributes plain = Plain();
  const CellAttributes gutter{colors_[Role::OffsetBackGround], colors_[Role::Offset], false};
  const bool colon = ColorMode() != PrintColorMode::Background;
  // Blanks cover the offset, its optional colon and the space after it, so the ruler starts above
  // the first hex digit.
  const int blanks = offsetWidth_ + (colon ? 1 : 0) + 1;
  for (int i = 0; i < blanks; ++i) line.Add(u' ', gutter);

  // The cell under the caret's column takes the current-offset colours in background mode, or
  // plain colours with emphasis otherwise.
  const auto attrOf = [&](bool current) {
    if (!back) return CellAttributes{plain.backColor, plain.fontColor, current};
    if (current) return CellAttributes{colors_[Role::CurrentOffsetBackground], colors_[Role::CurrentOffset], flags_.monochrome};
    return gutter;
  };
  const bool charField = grid_.InCharField();
  // -1 in the field without the caret never matches a ruler index, so only one field marks the
  // caret.
  const int caretHex = charField ? -1 : grid_.Col() - kFirstHexCol;
  const int caretChar = charField ? grid_.Col() - grid_.Geometry().FirstCharCol() : -1;

  const std::string& hex = grid_.Ruler().hex;
  const int hexCount = static_cast<int>(hex.size());
  for (int i = 1; i <= hexCount; ++i) {
    line.Add(static_cast<char16_t>(hex[static_cast<size_t>(i - 1)]), attrOf(i - 1 == caretHex));
    if (i == hexCount) break;
    // The hex ruler has two characters per byte, so its gaps fall at multiples of 2 * bpb and 2 *
    // bpc, as in BuildDataLine.
    if (bpb > 1 && i % (2 * bpb) == 0) line.AddGap(plain);
    if (i % (2 * bpc) == 0) line.AddGap(plain);
  }
  line.AddGap(plain);
  line.AddGap(plain);
  const std::string& chars = grid_.Ruler().chars;
  const int charCount = static_cast<int>(chars.size());
  for (int i = 1; i <= charCount; ++i) {
    line.Add(static_cast<char16_t>(chars[static_cast<size_t>(i - 1)]), attrOf(i - 1 == caretChar));
    // The ruler index is turned into a byte count for AddCharGaps: two bytes per character in
    // Unicode mode.
    if (i < charCount) AddCharGaps(line, grid_.UnicodeChars() ? 2 * i : i, plain);
  }
  // The last cell is reset to plain, so the line never ends on gutter or caret colours.
  if (!line.cells.empty()) line.cells.back() = plain;
  return line;
}

}  // namespace engine
