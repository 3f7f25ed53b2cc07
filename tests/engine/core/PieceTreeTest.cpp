/*
 * Exercises a piece tree whose edits (Insert, Erase, Replace, Slice, Split, Concat) are const and
 * return a new tree, which each test assigns back to its variable. Two helpers do the checking:
 * one flattens a tree into its pieces through ForEachPiece, and the other walks every node to
 * check balance and the cached height, byte count and piece count. The tests cover height under
 * edit orders that would unbalance a plain search tree, joins of trees of very different heights,
 * merging of pieces that continue each other in one source, cutting pieces at the ends of a range,
 * and the refusal of out-of-range positions.
 */
#include "engine/core/PieceTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/EngineErrors.h"
#include "engine/core/MemorySource.h"
#include "tests/common/ErrorText.h"

using engine::Piece;
using engine::PieceTree;

namespace {

// Sources the tree only compares by address.
const engine::MemorySource kFile({}, "file");
const engine::MemorySource kAdded({}, "added");
// Each source is its own object, so pieces from two sources never continue each other, even when
// their offsets line up.
const engine::MemorySource kOther({}, "other");

// Collects the pieces that overlap [from, to), trimmed to that range. It checks that each reported
// start equals the previous start plus that piece's length, beginning at from clamped to zero. The
// callback always returns true, so the walk covers the whole range.
std::vector<Piece> PiecesOf(const PieceTree& tree, int64_t from = 0, int64_t to = INT64_MAX) {
  std::vector<Piece> pieces;
  int64_t expected = std::max<int64_t>(from, 0);
  tree.ForEachPiece(from, to, [&](const Piece& piece, int64_t position) {
    EXPECT_EQ(position, expected);
    expected += piece.length;
    pieces.push_back(piece);
    return true;
  });
  return pieces;
}

// The piece keeps only the source's address, so the source must outlive every tree that holds the
// piece.
Piece P(const engine::ByteSource& source, int64_t offset, int64_t length) {
  return {.source = &source, .offset = offset, .length = length};
}

// The height a balanced tree of n nodes may reach.
double HeightBound(int64_t n) { return 1.45 * std::log2(static_cast<double>(n) + 2); }

// Whether every node is balanced (its subtrees' heights differ by at most
// one) and knows its subtree's height, bytes and pieces.
bool WellFormed(const engine::PieceNode* n) {
  if (!n) return true;
  const engine::PieceNode* l = n->left.get();
  const engine::PieceNode* r = n->right.get();
  const int hl = l ? l->height : 0;
  const int hr = r ? r->height : 0;
  // An empty subtree counts as height 0, so a leaf has height 1; a node holding a zero-length
  // piece also fails.
  return std::abs(hl - hr) <= 1 && n->height == 1 + std::max(hl, hr) && n->piece.length > 0 &&
         n->bytes == n->piece.length + (l ? l->bytes : 0) + (r ? r->bytes : 0) &&
         n->pieces == 1 + (l ? l->pieces : 0) + (r ? r->pieces : 0) && WellFormed(l) && WellFormed(r);
}

}  // namespace

// Edit orders that unbalance a plain search tree: the height stays
// logarithmic after every step, whatever the order.
TEST(PieceTree, HeightStaysLogarithmicUnderAnyEditOrder) {
  constexpr int64_t kSteps = 100000;
  struct Case {
    std::string name;
    // Edits tree at step i; pieces never continue each other, so each one stays.
    std::function<PieceTree(const PieceTree& tree, int64_t i, std::mt19937_64& rng)> edit;
    // Expected piece count after all steps, checked to within one.
    int64_t pieces;  // at the end
  };
  // Typing at the front puts piece i (offset i) before piece i-1, which starts at i-1, so nothing
  // continues. Appending alternates sources. The middle case uses offset 2*i, so a piece landing
  // right after the previous one (offset 2i-2, length 1) still leaves a gap of one.
  const Case cases[] = {
      {.name = "typing at the front",
       .edit = [](const PieceTree& t, int64_t i, auto&) { return t.Insert(0, P(kAdded, i, 1)); },
       .pieces = kSteps},
      {.name = "appending",
       .edit = [](const PieceTree& t, int64_t i, auto&) { return t.Insert(t.Size(), P(i % 2 ? kFile : kAdded, i, 1)); },
       .pieces = kSteps},
      {.name = "inserting in the middle",
       .edit = [](const PieceTree& t, int64_t i, auto&) { return t.Insert(t.Size() / 2, P(kAdded, 2 * i, 1)); },
       .pieces = kSteps},
      {.name = "cutting one file piece at random places",
       .edit =
           [](const PieceTree& t, int64_t i, std::mt19937_64& rng) {
             // At step 0 the empty tree becomes one 2^40-byte file piece. An insert at an inner
             // point cuts a piece in two and adds one, so 100000 steps give at most 2*100000+1
             // pieces. The random position may equal Size, which appends.
             const PieceTree tree = i == 0 ? PieceTree(P(kFile, 0, int64_t{1} << 40)) : t;
             return tree.Insert(static_cast<int64_t>(rng() % static_cast<uint64_t>(tree.Size() + 1)),
                                P(kAdded, 2 * i, 1));
           },
       .pieces = 2 * kSteps + 1},
      {.name = "typing at the front, then erasing from the back",
       .edit = [](const PieceTree& t, int64_t i,
                  auto&) { return i < kSteps * 3 / 4 ? t.Insert(0, P(kAdded, i, 1)) : t.Erase(t.Size() - 2, 2); },
       .pieces = kSteps / 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fixed seed for each case makes the random positions repeatable.
    std::mt19937_64 rng(7);
    PieceTree tree;
    int worst = 0;  // steps where the height exceeded the bound
    for (int64_t i = 0; i < kSteps; ++i) {
      tree = c.edit(tree, i, rng);
      // The bound is checked after every step, so a short excursion cannot hide. For 100000
      // pieces, 1.45*log2(100002) allows about 24 levels. The full WellFormed walk is costly and
      // runs only every 5000 steps.
      if (tree.Height() > HeightBound(tree.PieceCount())) ++worst;
      if (i % 5000 == 0) {
        ASSERT_TRUE(WellFormed(tree.Root())) << i;
      }
    }
    EXPECT_EQ(worst, 0);
    EXPECT_TRUE(WellFormed(tree.Root()));
    EXPECT_LE(tree.Height(), HeightBound(tree.PieceCount()));
    EXPECT_NEAR(static_cast<double>(tree.PieceCount()), static_cast<double>(c.pieces), 1.0);
  }
}

// Joining trees of very different heights (pasting a large slice of pieces
// into a small document and back) keeps the balance too.
TEST(PieceTree, JoiningUnevenTreesStaysBalanced) {
  PieceTree big;
  // 50000 one-byte pieces typed at the front, none continuing its neighbour, give a tall tree.
  for (int64_t i = 0; i < 50000; ++i) big = big.Insert(0, P(kAdded, i, 1));
  PieceTree small(P(kFile, 0, 10));
  std::mt19937_64 rng(3);
  for (int round = 0; round < 200; ++round) {
    const int64_t from = static_cast<int64_t>(rng() % static_cast<uint64_t>(big.Size()));
    // from < Size and to lies in [from, Size], so a slice may be empty; at may equal small's size,
    // which appends.
    const int64_t to = from + static_cast<int64_t>(rng() % static_cast<uint64_t>(big.Size() - from + 1));
    const int64_t at = static_cast<int64_t>(rng() % static_cast<uint64_t>(small.Size() + 1));
    const PieceTree slice = big.Slice(from, to);
    small = small.Insert(at, slice);
    ASSERT_TRUE(WellFormed(small.Root())) << round;
    // The slice is checked again after being inserted, so building the result must leave the
    // slice's own nodes intact.
    ASSERT_TRUE(WellFormed(slice.Root())) << round;
    // Keeps small bounded: a 1000-byte window from a third of the way in, so later rounds again
    // join a tall slice into a short tree.
    if (small.Size() > 100000) small = small.Slice(small.Size() / 3, small.Size() / 3 + 1000);
  }
}

// Where pieces continue each other in one source they become one piece:
// a run of typing, an overwrite run, and a file piece once what was put into
// it is gone again.
TEST(PieceTree, PiecesThatContinueEachOtherBecomeOne) {
  PieceTree typed(P(kFile, 0, 100));
  // Byte i goes to 40+i, right after byte i-1 whose added offset is i-1, so all 1000 merge into
  // one piece. The file piece is cut once, around them.
  for (int64_t i = 0; i < 1000; ++i) typed = typed.Insert(40 + i, P(kAdded, i, 1));
  EXPECT_EQ(PiecesOf(typed), (std::vector<Piece>{P(kFile, 0, 40), P(kAdded, 0, 1000), P(kFile, 40, 60)}));

  PieceTree overwritten(P(kFile, 0, 100));
  // Each overwritten byte at 20+i uses added offset 500+i, continuing the one before it, so the
  // ten bytes become one piece.
  for (int64_t i = 0; i < 10; ++i) overwritten = overwritten.Replace(20 + i, 1, PieceTree(P(kAdded, 500 + i, 1)));
  EXPECT_EQ(PiecesOf(overwritten), (std::vector<Piece>{P(kFile, 0, 20), P(kAdded, 500, 10), P(kFile, 30, 70)}));

  // Erasing the typed run puts file 0..40 next to file 40..100, and these continue each other, so
  // they become one piece again.
  EXPECT_EQ(PiecesOf(typed.Erase(40, 1000)), (std::vector<Piece>{P(kFile, 0, 100)}));
  // File bytes 20..30 fill the gap exactly, so all three file parts merge.
  EXPECT_EQ(PiecesOf(overwritten.Replace(20, 10, PieceTree(P(kFile, 20, 10)))), (std::vector<Piece>{P(kFile, 0, 100)}));

  // Touching is not enough: the same source, the next offset.
  const PieceTree apart = PieceTree(P(kFile, 0, 10)).Insert(10, P(kOther, 10, 5)).Insert(15, P(kFile, 11, 5));
  EXPECT_EQ(apart.PieceCount(), 3);
}

TEST(PieceTree, SplitSliceFindAndWalkCutPiecesAtTheirEnds) {
  const PieceTree tree = PieceTree(P(kFile, 100, 50)).Insert(0, P(kAdded, 0, 10)).Insert(60, P(kOther, 7, 5));
  // [0,10) added 0..10, [10,60) file 100..150, [60,65) other 7..12
  EXPECT_EQ(PiecesOf(tree), (std::vector<Piece>{P(kAdded, 0, 10), P(kFile, 100, 50), P(kOther, 7, 5)}));
  // The range [5,62) trims the first piece to its last five bytes and the last piece to its first
  // two; the file piece inside stays whole.
  EXPECT_EQ(PiecesOf(tree, 5, 62), (std::vector<Piece>{P(kAdded, 5, 5), P(kFile, 100, 50), P(kOther, 7, 2)}));
  EXPECT_EQ(PiecesOf(tree, 20, 30), (std::vector<Piece>{P(kFile, 110, 10)}));
  // A slice starts at position 0, which PiecesOf checks.
  EXPECT_EQ(PiecesOf(tree.Slice(20, 61)), (std::vector<Piece>{P(kFile, 110, 40), P(kOther, 7, 1)}));

  const auto [head, tail] = tree.Split(35);
  EXPECT_EQ(PiecesOf(head), (std::vector<Piece>{P(kAdded, 0, 10), P(kFile, 100, 25)}));
  EXPECT_EQ(PiecesOf(tail), (std::vector<Piece>{P(kFile, 125, 25), P(kOther, 7, 5)}));
  // Concat joins file 100..125 and 125..150 back into one piece.
  EXPECT_EQ(PiecesOf(PieceTree::Concat(head, tail)), PiecesOf(tree)) << "the cut heals";

  struct Case {
    int64_t pos;
    Piece piece;
    int64_t position;
  };
  for (const Case& c : {Case{0, P(kAdded, 0, 10), 0}, Case{9, P(kAdded, 0, 10), 0}, Case{10, P(kFile, 100, 50), 10},
                        Case{59, P(kFile, 100, 50), 10}, Case{64, P(kOther, 7, 5), 60}}) {
    // Find returns the whole piece containing pos and the position where that piece starts, not a
    // trimmed piece. Positions 9 and 10 test both sides of the first boundary, and 64 is the last
    // byte.
    const PieceTree::Located found = tree.Find(c.pos);
    EXPECT_EQ(found.piece, c.piece) << c.pos;
    EXPECT_EQ(found.position, c.position) << c.pos;
  }

  int seen = 0;
  // ForEachPiece returns false when the callback stops it. The first call leaves seen at 1 and
  // returns true; the second makes it 2 and returns false.
  EXPECT_FALSE(tree.ForEachPiece(0, 65, [&](const Piece&, int64_t) { return ++seen < 2; }));
  EXPECT_EQ(seen, 2) << "the walk stops when asked";
}

TEST(PieceTree, PositionsOutsideTheTreeAreRefused) {
  const PieceTree tree(P(kFile, 0, 10));
  // The tree holds 10 bytes. Find refuses 10 because no byte is there. Slice refuses a reversed
  // range and an end past 10, Erase refuses a range ending at 11, and negative values fail for
  // Split, Erase, Replace and a new piece.
  const std::function<void()> calls[] = {
      [&] { tree.Split(11); },
      [&] { tree.Split(-1); },
      [&] { tree.Slice(4, 3); },
      [&] { tree.Slice(0, 11); },
      [&] { tree.Insert(11, tree); },
      [&] { tree.Erase(5, 6); },
      [&] { tree.Erase(-1, 1); },
      [&] { tree.Find(10); },
      [&] { tree.Replace(0, -1, tree); },
      [&] { PieceTree(P(kFile, 0, -1)); },
  };
  // Every call must throw EMPDatavisor carrying the out-of-bounds message.
  for (const auto& call : calls) EXPECT_EQ(testutil::ErrorOf<engine::EMPDatavisor>(call), engine::kOutOfBoundsMessage);
}
