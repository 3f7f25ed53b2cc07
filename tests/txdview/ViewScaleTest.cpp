/*
 * Checks the geometry behind the picture view: zoom factors clamped to one through eight, wheel
 * deltas gathered into whole zoom steps, a stretched picture fitted into the view with its
 * proportions kept, and a zoomed picture centred or pinned to the corner. Each expected rectangle
 * can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "txdview/core/ViewScale.h"

using namespace txdview;

TEST(ViewScale, ZoomStaysWithinOneToEight) {
  EXPECT_EQ(ClampZoom(0), 1);
  EXPECT_EQ(ClampZoom(3), 3);
  EXPECT_EQ(ClampZoom(9), 8);
}

// A step is 120 units. Three deltas of 50 make 150, which is one step with 30 kept over. The final
// -120 gives -1, not the 0 that 110 - 120 would give, so the remainder is dropped when the
// direction turns.
TEST(ViewScale, WheelDeltasAddUpToWholeSteps) {
  WheelZoomSteps wheel;
  EXPECT_EQ(wheel.Add(120), 1);
  EXPECT_EQ(wheel.Add(-240), -2);
  EXPECT_EQ(wheel.Add(50), 0);  // a touchpad's small pieces
  EXPECT_EQ(wheel.Add(50), 0);
  EXPECT_EQ(wheel.Add(50), 1);
  EXPECT_EQ(wheel.Add(80), 0);     // 30 left over + 80
  EXPECT_EQ(wheel.Add(-120), -1);  // turning back counts at once
}

TEST(ViewScale, StretchFillsTheViewWithTheProportionsKept) {
  struct Case {
    int iw, ih, vw, vh;
    PlacedRect fit;
  };
  // Worked case: 16 x 8 in 400 x 100 scales by min(25, 12.5), giving 200 x 100 and x = (400 - 200)
  // / 2 = 100. A 1000 x 1 picture in 10 x 10 is kept at least 1 high, with y = (10 - 1) / 2 = 4.
  const Case cases[] = {
      {.iw = 16, .ih = 8, .vw = 400, .vh = 100, .fit = {.x = 100, .y = 0, .width = 200, .height = 100}},
      {.iw = 16, .ih = 8, .vw = 100, .vh = 400, .fit = {.x = 0, .y = 175, .width = 100, .height = 50}},
      {.iw = 512, .ih = 512, .vw = 300, .vh = 200, .fit = {.x = 50, .y = 0, .width = 200, .height = 200}},
      {.iw = 3, .ih = 1, .vw = 100, .vh = 100, .fit = {.x = 0, .y = 33, .width = 100, .height = 33}},
      {.iw = 1000, .ih = 1, .vw = 10, .vh = 10, .fit = {.x = 0, .y = 4, .width = 10, .height = 1}},  // never 0 high
      {.iw = 0, .ih = 8, .vw = 100, .vh = 100, .fit = {}},
  };
  for (const Case& c : cases) EXPECT_EQ(FitInside(c.iw, c.ih, c.vw, c.vh), c.fit) << c.iw << "x" << c.ih;
}

TEST(ViewScale, ZoomedPicturesAreCentredOrScroll) {
  // 16 x 8 at zoom 2 is 32 x 16, so x = (100 - 32) / 2 = 34. At zoom 8 a 64-wide picture is 512
  // wide, more than the 300 view, so it is pinned at x = 0.
  EXPECT_EQ(PlaceZoomed(16, 8, 2, 100, 100), (PlacedRect{.x = 34, .y = 42, .width = 32, .height = 16}));
  EXPECT_EQ(PlaceZoomed(64, 64, 8, 300, 600), (PlacedRect{.x = 0, .y = 44, .width = 512, .height = 512}));
  EXPECT_EQ(PlaceZoomed(16, 8, 20, 1000, 1000).width, 128);  // clamped to 8x
}
