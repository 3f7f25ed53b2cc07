/*
 * Checks the pure rules behind a window's button bar. LayOutButtons turns a button count and
 * client width into buttons per row and a bar height, and that layout result is passed back into
 * ButtonAt and ButtonCellAt to map points and indices onto cells. The colour cases build their
 * expected values with Darkened, so ChooseButtonColours is checked against the lightness rule
 * tested just before it. Every layout here uses buttons 100 wide and 22 high.
 */
#include <gtest/gtest.h>

#include "shell/core/ButtonPaintRules.h"
#include "shell/core/ButtonRows.h"

using shell::ButtonColours;
using shell::ButtonState;
using shell::Rgb;

// One layout case: the inputs, then the expected perRow and height. With 500 pixels and 100-wide
// buttons, 11 buttons sit 5 per row in 3 rows, so the height is 66.
struct RowsCase {
  const char* name;
  int count;
  int clientWidth;
  bool autoSize;
  bool fullSize;
  int perRow;
  int height;
};

class ButtonRowsLayout : public ::testing::TestWithParam<RowsCase> {};

TEST_P(ButtonRowsLayout, GrowsARowAtATime) {
  const RowsCase& c = GetParam();
  const auto rows = shell::LayOutButtons(c.count, c.clientWidth, 100, 22, c.autoSize, c.fullSize);
  EXPECT_EQ(rows.perRow, c.perRow);
  EXPECT_EQ(rows.height, c.height);
}

// The edge cases expect the following. A client narrower than one button still gets 1 per row. No
// buttons gives height 0. Without autoSize the height stays at one row, 22, even for 9 buttons.
// fullSize puts one button on each row.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonRowsLayout,
    ::testing::Values(
        RowsCase{.name = "NineAt500", .count = 9, .clientWidth = 500, .autoSize = true, .fullSize = false, .perRow = 5, .height = 44},
        RowsCase{.name = "TenAt500", .count = 10, .clientWidth = 500, .autoSize = true, .fullSize = false, .perRow = 5, .height = 44},
        RowsCase{.name = "ElevenAt500", .count = 11, .clientWidth = 500, .autoSize = true, .fullSize = false, .perRow = 5, .height = 66},
        RowsCase{.name = "NarrowerThanAButton", .count = 3, .clientWidth = 60, .autoSize = true, .fullSize = false, .perRow = 1, .height = 66},
        RowsCase{.name = "NoButtons", .count = 0, .clientWidth = 500, .autoSize = true, .fullSize = false, .perRow = 5, .height = 0},
        RowsCase{.name = "WithoutAutoSize", .count = 9, .clientWidth = 500, .autoSize = false, .fullSize = false, .perRow = 5, .height = 22},
        RowsCase{.name = "FullSize", .count = 3, .clientWidth = 500, .autoSize = true, .fullSize = true, .perRow = 1, .height = 66}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ButtonRows, PointsFindTheirButton) {
  // fullSize is left to its default here. 9 buttons at width 500 give 5 per row in 2 rows.
  const auto rows = shell::LayOutButtons(9, 500, 100, 22, true);
  EXPECT_EQ(shell::ButtonAt(0, 0, 9, rows, 500, 100, 22), 0);
  // Column 399/100 = 3 and row 30/22 = 1 give index 1*5 + 3 = 8.
  EXPECT_EQ(shell::ButtonAt(399, 30, 9, rows, 500, 100, 22), 8);
  // Column 4 of row 1 would be index 9, but the 9 buttons are numbered 0..8.
  EXPECT_EQ(shell::ButtonAt(450, 30, 9, rows, 500, 100, 22), -1) << "the empty place after the last button";
  EXPECT_EQ(shell::ButtonAt(520, 0, 9, rows, 520, 100, 22), -1) << "right of the last column";
  // Index 7 is row 1, column 2, so its cell is at x 200, y 22, and is 100 by 22.
  EXPECT_EQ(shell::ButtonCellAt(7, rows, 500, 100, 22), (shell::ButtonCell{200, 22, 100, 22}));
}

TEST(ButtonColours, LightnessMovesOnTheHlsScale) {
  // White has lightness 240 on the 0..240 scale. Taking away 50 leaves 190, and 190*255/240 rounds
  // to 202.
  EXPECT_EQ(shell::Darkened({255, 255, 255}, 50), (Rgb{202, 202, 202}));  // 190 of 240
  EXPECT_EQ(shell::Darkened({10, 10, 10}, 50), (Rgb{0, 0, 0})) << "stops at black";
  // Pure red sits at lightness 120. Adding 240 is clipped at 240, which gives white.
  EXPECT_EQ(shell::Lightened({255, 0, 0}, 240), (Rgb{255, 255, 255}));
  const Rgb hot{198, 211, 239};
  const Rgb darker = shell::Darkened(hot, 50);
  EXPECT_LT(darker.r, hot.r);
  EXPECT_LT(darker.b, hot.b);
  EXPECT_GT(darker.b, darker.r) << "the hue stays blue";
  EXPECT_EQ(shell::Darkened(hot, 0), hot);
}

struct ColourCase {
  const char* name;
  ButtonState state;
  ButtonColours expected;
};

namespace {
const Rgb kHot{198, 211, 239};
const Rgb kSelected{255, 255, 225};
const Rgb kRegular{226, 225, 219};
}  // namespace

class ButtonColourChoice : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ButtonColourChoice, FollowsTheState) {
  // The palette is given as hot, selected, regular, in that order.
  EXPECT_EQ(shell::ChooseButtonColours(GetParam().state, {kHot, kSelected, kRegular}), GetParam().expected);
}

// A button that is both hot and selected is darkened by 10 first, and its frame is darkened by 50
// more from there. Focus leaves the regular fill but takes the frame from the selected colour.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonColourChoice,
    ::testing::Values(
        ColourCase{.name = "Hot", .state = {.hot = true}, .expected = {kHot, shell::Darkened(kHot, 50)}},
        ColourCase{.name = "HotSelected", .state = {.hot = true, .selected = true},
                   .expected = {shell::Darkened(kHot, 10), shell::Darkened(shell::Darkened(kHot, 10), 50)}},
        ColourCase{.name = "Selected", .state = {.selected = true}, .expected = {kSelected, shell::Darkened(kSelected, 50)}},
        ColourCase{.name = "Regular", .state = {}, .expected = {kRegular, shell::Darkened(kRegular, 50)}},
        ColourCase{.name = "RegularFocused", .state = {.focused = true},
                   .expected = {kRegular, shell::Darkened(kSelected, 50)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ButtonColours, NoFillMeansNoFrame) {
  // With no regular colour, the regular state expects a default-constructed ButtonColours.
  EXPECT_EQ(shell::ChooseButtonColours({}, {kHot, kSelected, std::nullopt}), ButtonColours{});
}

TEST(CaptionFit, KeepsTheLongestPrefixThatFitsWithTheEllipsis) {
  // Every character and the ellipsis 7 pixels wide.
  const auto measure = [](size_t n) { return static_cast<int>(n + 1) * 7; };
  // measure(n) is the width of n characters plus the ellipsis. When the third value is within the
  // width, the whole caption is kept. For 11 characters in 70 pixels, measure(9) = 70 fits and
  // measure(10) = 77 does not, so 9 are kept. With width 5, even measure(0) = 7 is too wide, so 0
  // are kept.
  EXPECT_EQ(shell::CaptionCharsThatFit(10, 70, 70, measure), 10u) << "fits whole";
  EXPECT_EQ(shell::CaptionCharsThatFit(11, 70, 77, measure), 9u);
  EXPECT_EQ(shell::CaptionCharsThatFit(11, 5, 77, measure), 0u) << "no room: the ellipsis alone";
}
