#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// A colour as the control stores it: 0x00BBGGRR, or a desktop system colour
// (kSystemColorFlag | index) that the widget resolves from its palette.
using TColor = uint32_t;
inline constexpr TColor kSystemColorFlag = 0xFF000000u;
enum class SystemColor : uint32_t { Window = 5, WindowText = 8, BtnFace = 15, BtnShadow = 16, BtnHighlight = 20 };

constexpr TColor MakeColor(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<TColor>(r) | static_cast<TColor>(g) << 8 | static_cast<TColor>(b) << 16;
}
constexpr TColor SysColor(SystemColor c) { return kSystemColorFlag | static_cast<uint32_t>(c); }
constexpr bool IsSystemColor(TColor c) { return (c & kSystemColorFlag) == kSystemColorFlag; }

inline constexpr TColor clBlack = MakeColor(0, 0, 0);
inline constexpr TColor clBlue = MakeColor(0, 0, 255);
inline constexpr TColor clNavy = MakeColor(0, 0, 128);
inline constexpr TColor clMaroon = MakeColor(128, 0, 0);
inline constexpr TColor clAqua = MakeColor(0, 255, 255);
inline constexpr TColor clWindow = SysColor(SystemColor::Window);
inline constexpr TColor clWindowText = SysColor(SystemColor::WindowText);
inline constexpr TColor clBtnFace = SysColor(SystemColor::BtnFace);
inline constexpr TColor clBtnShadow = SysColor(SystemColor::BtnShadow);
inline constexpr TColor clBtnHighlight = SysColor(SystemColor::BtnHighlight);

// The control's colour set. Every setter stores and then calls OnChange (the
// control repaints there).
class TMPHColors {
 public:
  enum Index {
    Offset, OddColumn, EvenColumn, CursorFrame, NonFocusCursorFrame, Background, ChangedText,
    ChangedBackground, CurrentOffsetBackground, OffsetBackGround, ActiveFieldBackground, CurrentOffset, Grid,
    Count
  };

  TMPHColors();
  TColor Get(Index i) const { return values_[i]; }
  void Set(Index i, TColor value);
  // Copies all thirteen through the setters.
  void Assign(const TMPHColors& other);

  std::function<void(Index)> OnChange;

 private:
  TColor values_[Count];
};

// A resolved 0xRRGGBB colour for painting.
using Rgb = uint32_t;
constexpr Rgb Invert(Rgb c) { return 0xFFFFFFu & ~c; }
// Luminance grey: (74 R + 146 G + 36 B) / 256 in all three channels.
Rgb Grey(Rgb c);

}  // namespace engine
