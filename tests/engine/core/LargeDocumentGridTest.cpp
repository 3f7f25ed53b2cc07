// The grid and the editing commands on documents of more than 2^32 bytes,
// opened from sparse files: positions, selections, bookmarks and the offset
// column must not wrap or be cut at 32 bits.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "tests/common/SparseFile.h"
#include "tests/common/TempDir.h"
#include "tests/engine/core/EditorProbe.h"

namespace {

// One past the largest 32-bit offset; every case below sits around it or beyond it.
constexpr int64_t k4G = int64_t{1} << 32;
// 5 GiB and 10 bytes, so the last byte lies more than 1 GiB beyond 2^32 and the size is not a
// multiple of 16.
constexpr int64_t kSize = 5 * (int64_t{1} << 30) + 10;

// Shares one sparse file among the tests of the suite, while each test gets its own EditorProbe
// loaded from it, so edits made in one test never reach another.
class LargeDocumentGrid : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<testutil::TempDir>();
    file_ = (*dir_ / "large.bin").string();
    // The file holds zeros everywhere except 0x5A at the first byte past 32 bits and 0xA5 at the
    // last byte, which the tests read back to see that positions were not cut. A false result is
    // kept so that each test skips instead of failing.
    made_ = testutil::MakeSparseFile(file_, kSize, {{k4G, 0x5A}, {kSize - 1, 0xA5}});
  }
  static void TearDownTestSuite() { dir_.reset(); }
  void SetUp() override {
    if (!made_) GTEST_SKIP() << "no sparse file of " << kSize << " bytes";
    e_.LoadFromFile(file_);
  }

  static std::unique_ptr<testutil::TempDir> dir_;
  static std::string file_;
  static bool made_;
  EditorProbe e_;
};

std::unique_ptr<testutil::TempDir> LargeDocumentGrid::dir_;
std::string LargeDocumentGrid::file_;
bool LargeDocumentGrid::made_ = false;

TEST_F(LargeDocumentGrid, SeekPlacesTheCaretBeyond32Bits) {
  struct Case {
    int64_t offset;
    int origin;
    int64_t caret;
  };
  const Case cases[] = {
      {.offset = k4G, .origin = 0, .caret = k4G},
      {.offset = k4G + 17, .origin = 0, .caret = k4G + 17},
      {.offset = k4G / 2, .origin = 0, .caret = k4G / 2},
      {.offset = -1, .origin = 2, .caret = kSize - 2},
      {.offset = kSize + 100, .origin = 0, .caret = kSize - 1},
      {.offset = k4G, .origin = 1, .caret = kSize - 1},
  };
  for (const Case& c : cases) {
    // Each case starts from the caret at k4G - 1, so origin 1 counts from a known place: k4G - 1 +
    // k4G lies past the end and is held to the last byte, kSize - 1. Origin 2 with -1 lands on
    // kSize - 2, one before the last byte, and kSize + 100 is held to kSize - 1.
    e_.Seek(k4G - 1, 0);
    EXPECT_EQ(e_.Seek(c.offset, c.origin), c.caret) << c.offset << " from " << c.origin;
    EXPECT_EQ(e_.CaretPosition(), c.caret) << c.offset << " from " << c.origin;
    // The row is the caret divided by bytes per row, plus the header rows, which holds only if the
    // division keeps 64 bits.
    EXPECT_EQ(e_.Row(), c.caret / e_.BytesPerRow() + engine::kFirstDataRow);
  }
  e_.Seek(k4G, 0);
  EXPECT_EQ(e_.ReadByte(e_.CaretPosition()), 0x5A);
}

TEST_F(LargeDocumentGrid, SelectionsBeyond32Bits) {
  struct Case {
    int64_t a;
    int64_t b;
    int64_t low;
    int64_t count;
  };
  // SelStart and SelEnd keep the order given, while low is the smaller end and the count includes
  // both ends: k4G + 10 and k4G + 2 give low k4G + 2 and 9 bytes. The second case straddles 2^32
  // and the third selects the whole document.
  const Case cases[] = {
      {.a = k4G + 10, .b = k4G + 2, .low = k4G + 2, .count = 9},
      {.a = k4G - 2, .b = k4G + 1, .low = k4G - 2, .count = 4},
      {.a = 0, .b = kSize - 1, .low = 0, .count = kSize},
      {.a = k4G / 2, .b = k4G * 5 / 4, .low = k4G / 2, .count = k4G * 3 / 4 + 1},
  };
  for (const Case& c : cases) {
    e_.SetSelection(c.a, c.b);
    EXPECT_EQ(e_.SelStart(), c.a);
    EXPECT_EQ(e_.SelEnd(), c.b);
    EXPECT_EQ(e_.SelCount(), c.count);
    EXPECT_EQ(e_.Selection().low, c.low);
  }
}

TEST_F(LargeDocumentGrid, EditsAndUndoAtTheSelectionBeyond32Bits) {
  // Both ends are included, so four bytes go, starting with the 0x5A at k4G. The byte that moves
  // down to k4G comes from a hole and reads 0, which the ReadRange below expects before the three
  // inserted bytes.
  e_.SetSelection(k4G, k4G + 3);
  e_.DeleteSelection();
  EXPECT_EQ(e_.DataSize(), kSize - 4);
  EXPECT_EQ(e_.CaretPosition(), k4G);
  const uint8_t typed[] = {1, 2, 3};
  e_.InsertBuffer(typed, 3, false, "", k4G + 1);
  EXPECT_EQ(e_.Doc().Bytes().ReadRange(k4G, 4), (std::vector<uint8_t>{0, 1, 2, 3}));
  // The first undo takes back the insertion and the second the deletion, restoring the size, the
  // 0x5A and the four-byte selection.
  e_.Undo();
  e_.Undo();
  EXPECT_EQ(e_.DataSize(), kSize);
  EXPECT_EQ(e_.ReadByte(k4G), 0x5A);
  EXPECT_EQ(e_.Selection().low, k4G) << "the deletion's selection comes back";
  EXPECT_EQ(e_.SelCount(), 4);
}

TEST_F(LargeDocumentGrid, BookmarksBeyond32BitsFollowTheirBytes) {
  e_.ToggleBookmark(1, k4G + 5, false);
  e_.ToggleBookmark(2, kSize - 1, true);
  e_.Seek(0, 0);
  ASSERT_TRUE(e_.GotoBookmark(1));
  EXPECT_EQ(e_.CaretPosition(), k4G + 5);
  const uint8_t added[] = {7, 7};
  // Two bytes inserted before both bookmarks move each by two: k4G + 5 to k4G + 7, and kSize - 1
  // to kSize + 1, where the 0xA5 now is.
  e_.InsertBuffer(added, 2, false, "", k4G);
  EXPECT_EQ(e_.Bookmarks()[1].position, k4G + 7);
  EXPECT_EQ(e_.Bookmarks()[2].position, kSize + 1);
  ASSERT_TRUE(e_.GotoBookmark(2));
  EXPECT_EQ(e_.CaretPosition(), kSize + 1);
  EXPECT_EQ(e_.ReadByte(e_.CaretPosition()), 0xA5);
  // Undoing the insertion moves bookmark 1 back to k4G + 5.
  e_.Undo();
  EXPECT_EQ(e_.Bookmarks()[1].position, k4G + 5);
}

// The offset column grows to the digits the last row's offset needs.
TEST(LargeDocumentOffsets, ColumnWidensToTheLastRowOffset) {
  struct Case {
    int64_t size;
    const char* lastRow;
  };
  // At 16 bytes per row, the last row of a 2^32-byte document starts at 0xFFFFFFF0 and needs 8
  // digits, while one more byte starts a row at 0x100000000 and needs 9.
  const Case cases[] = {
      {.size = 16, .lastRow = "0x0"},
      {.size = k4G, .lastRow = "0xFFFFFFF0"},
      {.size = k4G + 1, .lastRow = "0x100000000"},
      {.size = (int64_t{1} << 40) + 1, .lastRow = "0x10000000000"},
  };
  testutil::TempDir dir;
  for (const Case& c : cases) {
    const auto file = dir / "sized.bin";
    // GTEST_SKIP ends the whole test, so the smaller sizes earlier in the list are already checked
    // when a file system refuses a larger one.
    if (!testutil::MakeSparseFile(file, c.size, {})) GTEST_SKIP() << "no sparse file of " << c.size << " bytes";
    EditorProbe e;
    e.LoadFromFile(file.string());
    const int64_t lastRowStart = (c.size - 1) / e.BytesPerRow() * e.BytesPerRow();
    const std::string text = e.FormatOffset(lastRowStart);
    EXPECT_EQ(text, c.lastRow);
    // The gutter width is the text's characters plus one spare, times the character width, plus
    // 21.
    EXPECT_EQ(e.Viewport().ColWidth(0), static_cast<int>(text.size() + 1) * e.CharWidth() + 21) << c.size;
    EXPECT_EQ(e.FormatOffset(0).size(), text.size()) << "every row is as wide as the last";
  }
}

}  // namespace
