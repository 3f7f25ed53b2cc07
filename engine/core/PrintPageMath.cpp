/*
 * Computes the page geometry of a printout: margins in millimetres become device pixels, the first
 * data line is placed below the header and ruler, and the number of lines per page and pages
 * follows from them. LargestFittingSize binary-searches the largest size that passes a fit test.
 */
#include "engine/core/PrintPageMath.h"

#include <cmath>

#include "engine/core/EngineErrors.h"

namespace engine {

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -0.5 gives 0.
int64_t RoundHalfEven(double value) {
  const double floor = std::floor(value);
  const double fraction = value - floor;
  auto result = static_cast<int64_t>(floor);
  if (fraction > 0.5 || (fraction == 0.5 && result % 2 != 0)) ++result;
  return result;
}

PixelRect MarginRect(const PrintOptions& o, double dpiX, double dpiY, int pageWidth, int pageHeight) {
  PixelRect r;
  // 25.4 millimetres per inch; 20 mm at 600 dpi is 472.44, which rounds to 472.
  r.left = static_cast<int>(RoundHalfEven(o.marginLeft / 25.4 * dpiX));
  r.top = static_cast<int>(RoundHalfEven(o.marginTop / 25.4 * dpiY));
  r.right = pageWidth - static_cast<int>(RoundHalfEven(dpiX * o.marginRight / 25.4));
  r.bottom = pageHeight - static_cast<int>(RoundHalfEven(dpiY * o.marginBottom / 25.4));
  return r;
}

int FirstDataLineY(const PageFrame& f) {
  int y = f.top;
  if (f.header) y += 2 * f.lineHeight;
  // The ruler takes one line in background mode and one and a half lines otherwise.
  if (f.ruler) y += f.backgroundMode ? f.lineHeight : 3 * f.lineHeight / 2;
  return y;
}

int LinesThatFit(const PageFrame& f) {
  // A line height of zero or less counts as 1, so the division below never divides by zero.
  const int h = f.lineHeight > 0 ? f.lineHeight : 1;
  const int bottom = f.footer ? f.bottom - h : f.bottom;
  const int y = FirstDataLineY(f);
  if (bottom < y + h) return 0;
  // For example, a top of 100, a bottom of 200, a line height of 20 and no header, ruler or footer
  // give (200 - 100 - 20) / 20 + 1 = 5 lines.
  return (bottom - y - h) / h + 1;
}

int64_t CountPages(int64_t bytes, int bytesPerRow, int64_t linesPerPage) {
  if (bytes <= 0) return 0;
  // Bytes with no line per page raise instead of dividing by zero.
  if (linesPerPage <= 0) throw EMPDatavisor(kNoRoomForLineMessage);
  const int64_t rows = (bytes + bytesPerRow - 1) / bytesPerRow;
  return (rows + linesPerPage - 1) / linesPerPage;
}

int LargestFittingSize(int smallest, int largest, const std::function<bool(int size)>& fits) {
  if (largest < smallest || !fits(smallest)) return 0;
  // fits(low) holds; fits(high + 1) does not, or high is the largest.
  int low = smallest;
  int high = largest;
  while (low < high) {
    // fits must hold for all sizes up to some point and fail above it; the middle rounds up so low
    // always advances. With smallest 6, largest 20 and fits true up to 11, the middles are 13, 9,
    // 11 and 12, which gives 11.
    const int middle = low + (high - low + 1) / 2;
    if (fits(middle)) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return low;
}

}  // namespace engine
