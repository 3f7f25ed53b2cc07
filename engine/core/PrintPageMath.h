#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/GridViewport.h"
#include "engine/core/PrintOptions.h"

namespace engine {

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int64_t RoundHalfEven(double value);

// The printable rectangle inside the margins, in printer pixels; right and
// bottom are measured from the printable page width and height.
PixelRect MarginRect(const PrintOptions& options, double dpiX, double dpiY, int pageWidth, int pageHeight);

// Where the lines of a page go, given the rectangle and the line height h.
struct PageFrame {
  int top = 0;
  int bottom = 0;
  int lineHeight = 1;
  bool header = false;
  bool footer = false;
  bool ruler = false;
  bool backgroundMode = false;
};

// The y of the first data line: below a header (2h) and the ruler (h in
// background mode, else 3h/2 for its underline).
int FirstDataLineY(const PageFrame& frame);
// The number of data lines that fit between the first data line and the
// bottom limit (one line less room when a footer is shown).
int LinesThatFit(const PageFrame& frame);

// Pages for bytes printed at bytesPerRow per line and linesPerPage lines per
// page; 0 for nothing to print. Raises EMPDatavisor when no line fits.
int64_t CountPages(int64_t bytes, int bytesPerRow, int64_t linesPerPage);

// The largest size from smallest to largest for which fits holds, where fits
// holds up to some size and not beyond (a line grows with its font); 0 when
// it holds not even for the smallest.
int LargestFittingSize(int smallest, int largest, const std::function<bool(int size)>& fits);

inline constexpr const char* kNoRoomForLineMessage = "The page has no room for a single line";

}  // namespace engine
