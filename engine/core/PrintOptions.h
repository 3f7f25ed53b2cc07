#pragma once

#include <string>

namespace engine {

// What a printout includes and how it is coloured.
struct PrintFlags {
  bool selectionOnly = false;       // only the selected bytes; dropped when nothing is selected
  bool selectionBold = true;        // emphasise selected bytes, the caret's offset and ruler column
  bool monochrome = true;           // black text on white
  bool useBackgroundColor = false;  // the control's cell backgrounds (not with monochrome)
  bool currentViewOnly = false;     // only the bytes the control shows
  bool includeRuler = false;        // the ruler line, when the control shows its ruler
  bool operator==(const PrintFlags&) const = default;
};

// Page margins in millimetres, the header and footer templates and the flags.
struct PrintOptions {
  int marginLeft = 20;
  int marginTop = 15;
  int marginRight = 25;
  int marginBottom = 25;
  std::string pageHeader;
  std::string pageFooter;
  PrintFlags flags;
  bool operator==(const PrintOptions&) const = default;

  // The editor window prints in colour on the control's backgrounds.
  static PrintOptions EditorDefaults() {
    PrintOptions o;
    o.flags.monochrome = false;
    o.flags.useBackgroundColor = true;
    return o;
  }
};

// The three ways a printout is coloured.
enum class PrintColorMode { Monochrome, ColorOnWhite, Background };

inline PrintColorMode ColorModeOf(const PrintFlags& f) {
  if (f.monochrome) return PrintColorMode::Monochrome;
  return f.useBackgroundColor ? PrintColorMode::Background : PrintColorMode::ColorOnWhite;
}

}  // namespace engine
