/*
 * Stores the grid's role colours, reporting each change, and reduces resolved colours to grey.
 */
#include "engine/core/GridColors.h"

namespace engine {

GridColors::GridColors()
    : values_{clBlack, clBlue, clNavy, clNavy, clAqua, clWindow, clMaroon, MakeColor(255, 255, 168), clBtnShadow,
              clBtnFace, clWindow, clBtnHighlight, clBtnFace} {}

void GridColors::Set(Role r, ColorValue value) {
  values_[IndexOf(r)] = value;
  if (OnChange) OnChange(r);
}

void GridColors::Assign(const GridColors& other) {
  // Goes through Set, so OnChange fires once for every role.
  for (int i = 0; i < kCount; ++i) Set(static_cast<Role>(i), other.values_[i]);
}

Rgb Grey(Rgb c) {
  const uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
  // The weights sum to 256, so white (255, 255, 255) stays 255.
  const uint32_t level = (74 * r + 146 * g + 36 * b) / 256;
  return level << 16 | level << 8 | level;
}

}  // namespace engine
