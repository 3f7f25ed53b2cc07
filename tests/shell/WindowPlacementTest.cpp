/*
 * Checks FitToScreens. It takes a stored window rect as x, y, width, height, a list of screens and
 * a title bar height, and returns where the window should go, or nullopt. The cases expect a
 * window that already fits to stay where it is, one larger than the screen to be cut down to it,
 * and one partly off to be moved just far enough back. When several screens overlap the window,
 * the one showing most of it wins.
 */
#include <gtest/gtest.h>

#include "shell/core/WindowPlacement.h"

using shell::FitToScreens;
using shell::PlaceRect;

namespace {

const PlaceRect kLaptop{0, 0, 1280, 800};
// Begins where the laptop's 1280 columns end, so the two screens touch.
const PlaceRect kRightMonitor{1280, 0, 1920, 1080};

struct PlaceCase {
  const char* name;
  PlaceRect stored;
  std::vector<PlaceRect> screens;
  int64_t titleBar;
  std::optional<PlaceRect> expected;
};

class FitPlace : public ::testing::TestWithParam<PlaceCase> {};

}  // namespace

TEST_P(FitPlace, KeepsTheWindowOnAScreen) {
  EXPECT_EQ(FitToScreens(GetParam().stored, GetParam().screens, GetParam().titleBar), GetParam().expected);
}

// For partlyOffIsPulledIn, 1000+700 passes 1280, so x becomes 580, and 600+500 passes 800, so y
// becomes 300. In staysOnTheScreenShowingMost, 1200..2000 shows 80 columns on the laptop and 720
// on the monitor, so the window moves to x 1280. A 30-pixel title bar cuts the height to 770.
// Width 199 and an empty screen list both give nullopt.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitPlace,
    ::testing::Values(
        PlaceCase{.name = "fitsAlready", .stored = {40, 50, 700, 500}, .screens = {kLaptop}, .titleBar = 20,
                  .expected = PlaceRect{40, 50, 700, 500}},
        PlaceCase{.name = "hugeAndFarOff", .stored = {-4000, -3000, 5000, 4000}, .screens = {kLaptop}, .titleBar = 0,
                  .expected = PlaceRect{0, 0, 1280, 800}},
        PlaceCase{.name = "titleBarStaysOnScreen", .stored = {-4000, -3000, 5000, 4000}, .screens = {kLaptop},
                  .titleBar = 30, .expected = PlaceRect{0, 30, 1280, 770}},
        PlaceCase{.name = "partlyOffIsPulledIn", .stored = {1000, 600, 700, 500}, .screens = {kLaptop}, .titleBar = 0,
                  .expected = PlaceRect{580, 300, 700, 500}},
        PlaceCase{.name = "goneMonitorGoesToPrimary", .stored = {3000, 100, 800, 600}, .screens = {kLaptop},
                  .titleBar = 0, .expected = PlaceRect{480, 100, 800, 600}},
        PlaceCase{.name = "staysOnTheScreenShowingMost", .stored = {1200, 100, 800, 600},
                  .screens = {kLaptop, kRightMonitor}, .titleBar = 0, .expected = PlaceRect{1280, 100, 800, 600}},
        PlaceCase{.name = "noOverflowFromHugeValues", .stored = {2147483647, 2147483647, 2147483647, 2147483647},
                  .screens = {kLaptop}, .titleBar = 0, .expected = PlaceRect{0, 0, 1280, 800}},
        PlaceCase{.name = "tooSmallToBeMeant", .stored = {10, 10, 199, 400}, .screens = {kLaptop}, .titleBar = 0,
                  .expected = std::nullopt},
        PlaceCase{.name = "noScreen", .stored = {10, 10, 400, 400}, .screens = {}, .titleBar = 0,
                  .expected = std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });
