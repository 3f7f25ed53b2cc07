#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace shell {

// A window's client area or a screen's available area, in desktop pixels.
struct PlaceRect {
  int64_t x = 0;
  int64_t y = 0;
  int64_t width = 0;
  int64_t height = 0;
  bool operator==(const PlaceRect&) const = default;
};

// Smallest stored size taken as a real window rather than a mishap.
constexpr int64_t kMinStoredWidth = 200;
constexpr int64_t kMinStoredHeight = 150;

// Fits a stored window place to the screens there are now (settings may come
// from another display, or be edited by hand): the window goes to the screen
// that shows most of it (the first screen, the primary one, when none does),
// shrinks to that screen's available area, and moves the least needed to lie
// within it, title bar included (titleBarHeight pixels above the client area).
// nullopt when the stored size is too small to be meant, or there is no screen.
std::optional<PlaceRect> FitToScreens(const PlaceRect& stored, const std::vector<PlaceRect>& available,
                                      int64_t titleBarHeight);

}  // namespace shell
