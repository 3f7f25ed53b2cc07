/*
 * Fits a stored window rectangle onto the current screens. It picks the screen by overlapping
 * area, then shrinks and clamps the rectangle into that screen.
 */
#include "shell/core/WindowPlacement.h"

#include <algorithm>

namespace shell {

namespace {

int64_t Overlap(int64_t start, int64_t length, int64_t otherStart, int64_t otherLength) {
  // Gives the length of the shared span on one axis, or 0 when the spans are apart: spans 0+100
  // and 50+100 share 50.
  return std::max<int64_t>(0, std::min(start + length, otherStart + otherLength) - std::max(start, otherStart));
}

int64_t SharedArea(const PlaceRect& a, const PlaceRect& b) {
  return Overlap(a.x, a.width, b.x, b.width) * Overlap(a.y, a.height, b.y, b.height);
}

}  // namespace

std::optional<PlaceRect> FitToScreens(const PlaceRect& stored, const std::vector<PlaceRect>& available,
                                      int64_t titleBarHeight) {
  if (available.empty() || stored.width < kMinStoredWidth || stored.height < kMinStoredHeight) return std::nullopt;
  const PlaceRect* screen = &available.front();
  int64_t best = 0;
  for (const PlaceRect& candidate : available) {
    const int64_t shared = SharedArea(stored, candidate);
    // Strictly greater, so a tie keeps the earlier screen and no overlap at all keeps the first
    // one.
    if (shared > best) {
      best = shared;
      screen = &candidate;
    }
  }
  const int64_t top = screen->y + std::max<int64_t>(0, titleBarHeight);
  PlaceRect fitted = stored;
  fitted.width = std::min(stored.width, screen->width);
  fitted.height = std::max<int64_t>(1, std::min(stored.height, screen->y + screen->height - top));
  // Example: screen 0,0,1920,1080, title bar 30 and stored 1800,100,400,300 give x clamped to
  // 1520, while y 100 stays within 30 to 780.
  fitted.x = std::clamp(stored.x, screen->x, screen->x + screen->width - fitted.width);
  fitted.y = std::clamp(stored.y, top, std::max(top, screen->y + screen->height - fitted.height));
  return fitted;
}

}  // namespace shell
