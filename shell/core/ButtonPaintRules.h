#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace shell {

struct Rgb {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  bool operator==(const Rgb&) const = default;
};

// The colour with its lightness (on the 0-to-240 hue-lightness-saturation
// scale) lowered or raised by amount, hue and saturation kept.
Rgb Darkened(Rgb colour, int amount);
Rgb Lightened(Rgb colour, int amount);

struct ButtonState {
  bool hot = false;
  bool selected = false;
  bool focused = false;
};

struct ButtonPalette {
  std::optional<Rgb> hot;
  std::optional<Rgb> selected;
  std::optional<Rgb> regular;
};

// Fill and frame of one button; no fill means the button is not filled or framed.
struct ButtonColours {
  std::optional<Rgb> fill;
  std::optional<Rgb> frame;
  bool operator==(const ButtonColours&) const = default;
};

ButtonColours ChooseButtonColours(ButtonState state, const ButtonPalette& palette);

// How many leading characters of a caption of length characters to keep
// before an ellipsis so that it fits maxWidth; length when the whole caption
// fits. widthWithEllipsis(n) measures the first n characters followed by the
// ellipsis; it grows with n. At least nothing is kept (the ellipsis alone).
size_t CaptionCharsThatFit(size_t length, int maxWidth, int wholeWidth,
                           const std::function<int(size_t)>& widthWithEllipsis);

}  // namespace shell
