#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace engine {

// A colour as the control stores it: 0x00BBGGRR, or a desktop system colour
// (kSystemColorFlag | index) that the widget resolves from its palette.
using ColorValue = uint32_t;
inline constexpr ColorValue kSystemColorFlag = 0xFF000000u;
enum class SystemColor : uint32_t { Window = 5, WindowText = 8, BtnFace = 15, BtnShadow = 16, BtnHighlight = 20 };

constexpr ColorValue MakeColor(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<ColorValue>(r) | static_cast<ColorValue>(g) << 8 | static_cast<ColorValue>(b) << 16;
}
constexpr ColorValue SysColor(SystemColor c) { return kSystemColorFlag | static_cast<uint32_t>(c); }
constexpr bool IsSystemColor(ColorValue c) { return (c & kSystemColorFlag) == kSystemColorFlag; }

inline constexpr ColorValue clBlack = MakeColor(0, 0, 0);
inline constexpr ColorValue clBlue = MakeColor(0, 0, 255);
inline constexpr ColorValue clNavy = MakeColor(0, 0, 128);
inline constexpr ColorValue clMaroon = MakeColor(128, 0, 0);
inline constexpr ColorValue clAqua = MakeColor(0, 255, 255);
inline constexpr ColorValue clWindow = SysColor(SystemColor::Window);
inline constexpr ColorValue clWindowText = SysColor(SystemColor::WindowText);
inline constexpr ColorValue clBtnFace = SysColor(SystemColor::BtnFace);
inline constexpr ColorValue clBtnShadow = SysColor(SystemColor::BtnShadow);
inline constexpr ColorValue clBtnHighlight = SysColor(SystemColor::BtnHighlight);

// The control's colour set. Every setter stores and then calls OnChange (the
// control repaints there).
class GridColors {
 public:
  enum class Role {
    Offset, OddColumn, EvenColumn, CursorFrame, NonFocusCursorFrame, Background, ChangedText,
    ChangedBackground, CurrentOffsetBackground, OffsetBackGround, ActiveFieldBackground, CurrentOffset, Grid
  };
  static constexpr int kCount = static_cast<int>(Role::Grid) + 1;
  static constexpr size_t IndexOf(Role r) { return static_cast<size_t>(r); }

  GridColors();
  ColorValue Get(Role r) const { return values_[IndexOf(r)]; }
  void Set(Role r, ColorValue value);
  // Copies all thirteen through the setters.
  void Assign(const GridColors& other);

  std::function<void(Role)> OnChange;

 private:
  ColorValue values_[kCount];
};

// A resolved 0xRRGGBB colour for painting.
using Rgb = uint32_t;
constexpr Rgb Invert(Rgb c) { return 0xFFFFFFu & ~c; }
// Luminance grey: (74 R + 146 G + 36 B) / 256 in all three channels.
Rgb Grey(Rgb c);

}  // namespace engine
