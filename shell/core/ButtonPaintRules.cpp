/*
 * Decides how a button is painted: its fill and frame colours from its state, and how much of its
 * caption fits before an ellipsis. Darkened and Lightened convert a colour to hue, lightness and
 * saturation, move only the lightness, and convert back. A palette colour that is absent stays
 * absent through every shift.
 */
#include "shell/core/ButtonPaintRules.h"

#include <algorithm>
#include <cmath>

namespace shell {

namespace {

// Lightness steps per unit: an amount of 24 moves lightness by 0.1, and the frame step of 50 moves
// it by about 0.21.
constexpr double kScale = 240.0;

struct Hls {
  double h;  // 0..1
  double l;  // 0..1
  double s;  // 0..1
};

Hls ToHls(Rgb c) {
  const double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
  const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
  Hls out{0, (hi + lo) / 2, 0};
  // Grey has no hue or saturation, and for black the division below would be zero by zero.
  if (hi == lo) return out;
  const double d = hi - lo;
  out.s = out.l <= 0.5 ? d / (hi + lo) : d / (2 - hi - lo);
  // Hue is counted in sixths of a turn from the strongest channel: pure blue (0,0,255) gives 4 +
  // 0, which is 4/6 ≈ 0.667.
  double h = hi == r ? (g - b) / d : hi == g ? 2 + (b - r) / d : 4 + (r - g) / d;
  h /= 6;
  if (h < 0) h += 1;
  out.h = h;
  return out;
}

double Channel(double p, double q, double t) {
  // ToRgb's offsets of a third can push t outside 0..1, so it is wrapped back.
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (t < 1.0 / 6) return p + (q - p) * 6 * t;
  if (t < 0.5) return q;
  if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
  return p;
}

uint8_t Byte(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v * 255), 0L, 255L)); }

Rgb ToRgb(Hls c) {
  if (c.s == 0) return {Byte(c.l), Byte(c.l), Byte(c.l)};
  const double q = c.l < 0.5 ? c.l * (1 + c.s) : c.l + c.s - c.l * c.s;
  const double p = 2 * c.l - q;
  return {Byte(Channel(p, q, c.h + 1.0 / 3)), Byte(Channel(p, q, c.h)), Byte(Channel(p, q, c.h - 1.0 / 3))};
}

Rgb ShiftLightness(Rgb colour, int amount) {
  Hls hls = ToHls(colour);
  hls.l = std::clamp(hls.l + amount / kScale, 0.0, 1.0);
  return ToRgb(hls);
}

}  // namespace

Rgb Darkened(Rgb colour, int amount) { return ShiftLightness(colour, -amount); }
Rgb Lightened(Rgb colour, int amount) { return ShiftLightness(colour, amount); }

ButtonColours ChooseButtonColours(ButtonState state, const ButtonPalette& palette) {
  ButtonColours out;
  const auto darker = [](const std::optional<Rgb>& c, int n) { return c ? std::optional<Rgb>(Darkened(*c, n)) : std::nullopt; };
  if (state.hot) {
    out.fill = state.selected ? darker(palette.hot, 10) : palette.hot;
    out.frame = darker(out.fill, 50);
  } else if (state.selected) {
    out.fill = palette.selected;
    out.frame = darker(out.fill, 50);
  } else {
    out.fill = palette.regular;
    // Focus shows only on a regular button, as a frame from the selected colour, so this frame
    // does not depend on the regular fill.
    out.frame = state.focused ? darker(palette.selected, 50) : darker(out.fill, 50);
  }
  return out;
}

size_t CaptionCharsThatFit(size_t length, int maxWidth, int wholeWidth,
                           const std::function<int(size_t)>& widthWithEllipsis) {
  if (wholeWidth <= maxWidth) return length;
  // The longest prefix that still fits with the ellipsis.
  size_t low = 0, high = length;
  // Binary search over a width that grows with n. mid rounds up so that low = mid always advances.
  // Ending at 0 means even one character with the ellipsis is too wide.
  while (low < high) {
    const size_t mid = (low + high + 1) / 2;
    if (widthWithEllipsis(mid) <= maxWidth) {
      low = mid;
    } else {
      high = mid - 1;
    }
  }
  return low;
}

}  // namespace shell
