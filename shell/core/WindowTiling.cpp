/*
 * Splits an area into equal stripes along one axis.
 */
#include "shell/core/WindowTiling.h"

namespace shell {

std::vector<TileRect> TileStripes(int count, TileRect area, TileDirection direction) {
  std::vector<TileRect> rects;
  if (count <= 0) return rects;
  const bool horizontal = direction == TileDirection::Horizontal;
  const int length = horizontal ? area.height : area.width;
  const int step = length / count;
  for (int i = 0; i < count; ++i) {
    const int start = i * step;
    // The last stripe takes the remainder: a height of 100 in 3 stripes gives step 33 and stripes
    // of 33, 33 and 34 starting at 0, 33 and 66.
    const int size = i == count - 1 ? length - start : step;
    if (horizontal) {
      rects.push_back({area.x, area.y + start, area.width, size});
    } else {
      rects.push_back({area.x + start, area.y, size, area.height});
    }
  }
  return rects;
}

}  // namespace shell
