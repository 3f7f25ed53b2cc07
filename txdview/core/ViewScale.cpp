/*
 * Computes where the picture lands in the image area, either at a clamped whole zoom or fitted to
 * the view. Wheel input is gathered into whole zoom steps first, and the caller applies those
 * steps to the zoom passed here.
 */
#include "txdview/core/ViewScale.h"

#include <algorithm>
#include <cstdint>

namespace txdview {

int ClampZoom(int zoom) { return std::clamp(zoom, kMinZoom, kMaxZoom); }

int WheelZoomSteps::Add(int angleDelta) {
  constexpr int kNotch = 120;
  // A reversal drops what was pending, so the first notch back always counts.
  if ((pending_ > 0 && angleDelta < 0) || (pending_ < 0 && angleDelta > 0)) pending_ = 0;
  pending_ += angleDelta;
  // Integer division truncates toward zero, so negative totals work the same way: a pending -130
  // gives -1 step and keeps -10.
  const int steps = pending_ / kNotch;
  pending_ -= steps * kNotch;
  return steps;
}

PlacedRect PlaceZoomed(int imageWidth, int imageHeight, int zoom, int viewWidth, int viewHeight) {
  PlacedRect r;
  r.width = imageWidth * ClampZoom(zoom);
  r.height = imageHeight * ClampZoom(zoom);
  // Where the picture is wider than the view, the difference is negative and is clamped to 0.
  r.x = std::max(0, (viewWidth - r.width) / 2);
  r.y = std::max(0, (viewHeight - r.height) / 2);
  return r;
}

PlacedRect FitInside(int imageWidth, int imageHeight, int viewWidth, int viewHeight) {
  if (imageWidth <= 0 || imageHeight <= 0 || viewWidth <= 0 || viewHeight <= 0) return {};
  PlacedRect r;
  // Compare the two scales exactly: width-bound when vw / iw <= vh / ih.
  if (int64_t{viewWidth} * imageHeight <= int64_t{viewHeight} * imageWidth) {
    r.width = viewWidth;
    // Adding half the divisor rounds to the nearest pixel. A 100 x 30 image in a 50 x 50 view
    // gives (1500 + 50) / 100 = 15.
    r.height = static_cast<int>((int64_t{imageHeight} * viewWidth + imageWidth / 2) / imageWidth);
  } else {
    r.height = viewHeight;
    r.width = static_cast<int>((int64_t{imageWidth} * viewHeight + imageHeight / 2) / imageHeight);
  }
  // A very thin picture could round to 0; keeping at least 1 pixel leaves something to draw.
  r.width = std::max(1, r.width);
  r.height = std::max(1, r.height);
  r.x = (viewWidth - r.width) / 2;
  r.y = (viewHeight - r.height) / 2;
  return r;
}

}  // namespace txdview
