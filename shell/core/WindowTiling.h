#pragma once

#include <vector>

namespace shell {

struct TileRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const TileRect&) const = default;
};

enum class TileDirection {
  Horizontal,  // one above the other, each as wide as the area
  Vertical,    // side by side, each as high as the area
};

// Splits the area into count stripes; the remainder of the division goes to
// the last stripe so the stripes fill the area exactly.
std::vector<TileRect> TileStripes(int count, TileRect area, TileDirection direction);

}  // namespace shell
