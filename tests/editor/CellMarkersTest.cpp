/*
 * Tests the marks reported for grid cells: zero bytes, bytes inside search results, and bytes that
 * differ from a partner document, where a selected byte reports Selected instead. It also checks
 * the difference scan's runs and counts over the common length of two byte sources, in one block
 * and stored in pieces.
 */
#include <gtest/gtest.h>

#include <string>

#include "editor/core/DifferenceScan.h"
#include "tests/engine/core/ChunkedBytes.h"

#include "editor/core/CellMarkers.h"
#include "engine/core/HexGrid.h"

using editor::CellMark;

TEST(CellMarkers, ZerosAreMarkedInEitherField) {
  engine::HexGrid grid;
  grid.NewDocument("");
  const uint8_t bytes[] = {0x00, 0x41, 0x00, 0x42};
  grid.AppendBytes(bytes, 4);
  // Selects bytes 2 through 3, so the zero at byte 2 is reported as Selected rather than Marked.
  grid.SetSelection(2, 3);
  const auto& g = grid.Geometry();
  const int64_t row = engine::kFirstDataRow;
  struct Case {
    int col;
    int64_t row;
    CellMark expected;
  };
  // The hex field takes two columns per byte, one per nibble, and the character field takes one
  // column per byte. So kFirstHexCol + 8 is byte 4, one past the data.
  const Case cases[] = {
      {engine::kFirstHexCol, row, CellMark::Marked},        // byte 0, high nibble
      {engine::kFirstHexCol + 1, row, CellMark::Marked},    // byte 0, low nibble
      {engine::kFirstHexCol + 2, row, CellMark::None},      // 0x41
      {engine::kFirstHexCol + 4, row, CellMark::Selected},  // byte 2, selected
      {g.FirstCharCol(), row, CellMark::Marked},            // byte 0 in the character field
      {g.FirstCharCol() + 2, row, CellMark::Selected},
      {0, row, CellMark::None},                         // offset column
      {engine::kFirstHexCol, 0, CellMark::None},        // ruler
      {engine::kFirstHexCol + 8, row, CellMark::None},  // beyond the data
      {g.SeparatorCol(), row, CellMark::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(editor::ZeroMarkOf(grid, c.col, c.row), c.expected) << "col " << c.col << " row " << c.row;
}

TEST(CellMarkers, ResultsAndDifferencesAreMarked) {
  engine::HexGrid grid;
  grid.NewDocument("");
  const uint8_t bytes[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  grid.AppendBytes(bytes, 12);
  engine::HexGrid partner;
  partner.NewDocument("");
  uint8_t other[10] = {1, 2, 3, 0, 5, 6, 7, 8, 9, 10};
  partner.AppendBytes(other, 10);
  grid.SetSelection(3, 3);
  // The results cover bytes 0 to 7 and 9 to 12. The second reaches past the last byte, 11, which
  // is still marked, and byte 8 lies between the two.
  const std::vector<editor::SearchResult> results{{.offset = 0, .length = 8}, {.offset = 9, .length = 4}};
  const int64_t row = engine::kFirstDataRow;
  auto col = [](int pos) { return engine::kFirstHexCol + 2 * pos; };
  EXPECT_EQ(editor::ResultMarkOf(grid, col(7), row, results), CellMark::Marked);
  // Byte 3 lies inside a result but is selected, and the selection wins.
  EXPECT_EQ(editor::ResultMarkOf(grid, col(3), row, results), CellMark::Selected);
  EXPECT_EQ(editor::ResultMarkOf(grid, col(8), row, results), CellMark::None);
  EXPECT_EQ(editor::ResultMarkOf(grid, col(11), row, results), CellMark::Marked);
  // Byte 3 differs, 4 against 0. It is Selected when asked from the grid, which selects it, and
  // Marked when asked from the partner, which has no selection set here.
  EXPECT_EQ(editor::CompareMarkOf(grid, partner, col(3), row), CellMark::Selected);
  EXPECT_EQ(editor::CompareMarkOf(partner, grid, col(3), row), CellMark::Marked);
  EXPECT_EQ(editor::CompareMarkOf(grid, partner, col(2), row), CellMark::None);
  EXPECT_EQ(editor::CompareMarkOf(grid, partner, col(11), row), CellMark::None) << "beyond the shorter document";
}

TEST(DifferenceScan, RunsAndCountsOverTheCommonLength) {
  const std::string a = "same-XX-same-Y-same!!";
  const std::string b = std::string("same-ab-same-z-same");
  const engine::MemoryBytes bytesA(reinterpret_cast<const uint8_t*>(a.data()), std::ssize(a));
  const engine::MemoryBytes bytesB(reinterpret_cast<const uint8_t*>(b.data()), std::ssize(b));
  const editor::ComparedBytes bytes{&bytesA, &bytesB};
  // The sources differ at 5, 6 and 13 within their common 19 bytes, and a range end past that
  // length still counts 3.
  EXPECT_EQ(editor::CountDifferences(bytes, 0, 1 << 20), 3);
  using Run = editor::DifferenceRun;
  // A run holds its first and last differing offset, so XX against ab is {5, 6}.
  EXPECT_EQ(editor::NextDifference(bytes, 0), (Run{5, 6}));
  EXPECT_EQ(editor::NextDifference(bytes, 5), (Run{13, 13})) << "from inside a run to the next one";
  EXPECT_EQ(editor::NextDifference(bytes, 13), std::nullopt) << "the longer tail is no difference";
  EXPECT_EQ(editor::PreviousDifference(bytes, 13), (Run{5, 6}));
  EXPECT_EQ(editor::PreviousDifference(bytes, 20), (Run{13, 13}));
  // From inside the first run there is no earlier run to go back to.
  EXPECT_EQ(editor::PreviousDifference(bytes, 6), std::nullopt);

  std::string big(100000, 'x');
  std::string other = big;
  // Every seventh byte from 0 differs, which is offsets 0 to 99995 and 14286 of them.
  for (int i = 0; i < 100000; i += 7) other[static_cast<size_t>(i)] = 'y';
  // One side stored in pieces: differences on both sides of every seam count.
  const ChunkedBytes bigBytes({big.begin(), big.end()}, {1, 4097, 13});
  const engine::MemoryBytes otherBytes(reinterpret_cast<const uint8_t*>(other.data()), std::ssize(other));
  const editor::ComparedBytes many{&bigBytes, &otherBytes};
  EXPECT_EQ(editor::CountDifferences(many, 0, 100000), 14286);
  // Only 7 and 14 fall in this range.
  EXPECT_EQ(editor::CountDifferences(many, 3, 17), 2);
  // 65534 and 65541 are the multiples of 7 on either side of 65535.
  EXPECT_EQ(editor::NextDifference(many, 65535), (editor::DifferenceRun{65541, 65541}));
  EXPECT_EQ(editor::PreviousDifference(many, 65541), (editor::DifferenceRun{65534, 65534}));

  // Long ranges are counted in two halves at once: every difference counts once.
  const std::vector<uint8_t> large(size_t{20} << 20, 0x11);
  std::vector<uint8_t> changed = large;
  int64_t planted = 0;
  // One change every 4093 bytes from offset 5, each one counted in planted.
  for (size_t i = 5; i < changed.size(); i += 4093, ++planted) changed[i] = 0x22;
  const ChunkedBytes largeBytes(large, {1048579, 65537, 4099});
  const engine::MemoryBytes changedBytes(changed.data(), std::ssize(changed));
  const editor::ComparedBytes long20{&largeBytes, &changedBytes};
  EXPECT_EQ(editor::CountDifferences(long20, 0, std::ssize(large)), planted);
  // Starting at 6 leaves out only the change at 5.
  EXPECT_EQ(editor::CountDifferences(long20, 6, std::ssize(large)), planted - 1);
}
