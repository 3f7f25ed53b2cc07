#pragma once

namespace txdview {

// How the picture is placed in the image area: at a whole zoom factor
// (nearest neighbour, 1x to 8x), or stretched to fill the area with its
// proportions kept.
inline constexpr int kMinZoom = 1;
inline constexpr int kMaxZoom = 8;

int ClampZoom(int zoom);

// Turns wheel deltas (120 per notch; touchpads send smaller pieces) into
// whole zoom steps, keeping the remainder for the next event.
class WheelZoomSteps {
 public:
  int Add(int angleDelta);

 private:
  int pending_ = 0;
};

struct PlacedRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PlacedRect&) const = default;
};

// The picture at a zoom factor, centred in the view (X or Y is 0 where the
// picture is larger than the view and scrolls instead).
PlacedRect PlaceZoomed(int imageWidth, int imageHeight, int zoom, int viewWidth, int viewHeight);

// The largest rectangle of the picture's proportions inside the view,
// centred: the stretched picture.
PlacedRect FitInside(int imageWidth, int imageHeight, int viewWidth, int viewHeight);

}  // namespace txdview
