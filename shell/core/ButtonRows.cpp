/*
 * Lays out buttons of one width in rows and maps button indexes to rectangles and points back to
 * indexes. The ButtonRows from LayOutButtons feeds the other two functions, and its perRow of at
 * least 1 keeps their divisions from dividing by zero.
 */
#include "shell/core/ButtonRows.h"

#include <algorithm>

namespace shell {

ButtonRows LayOutButtons(int count, int clientWidth, int buttonWidth, int buttonHeight, bool autoSize, bool fullSize) {
  ButtonRows result;
  // For example, a client width of 250 and buttons 100 wide give 2 per row, so 5 buttons take 3
  // rows.
  result.perRow = fullSize || buttonWidth <= 0 ? 1 : std::max(1, clientWidth / buttonWidth);
  result.rows = count <= 0 ? 0 : (count + result.perRow - 1) / result.perRow;
  result.height = autoSize ? result.rows * buttonHeight : buttonHeight;
  return result;
}

ButtonCell ButtonCellAt(int index, const ButtonRows& rows, int clientWidth, int buttonWidth, int buttonHeight,
                        bool fullSize) {
  const int column = index % rows.perRow;
  const int row = index / rows.perRow;
  return {fullSize ? 0 : column * buttonWidth, row * buttonHeight, fullSize ? clientWidth : buttonWidth, buttonHeight};
}

int ButtonAt(int x, int y, int count, const ButtonRows& rows, int clientWidth, int buttonWidth, int buttonHeight,
             bool fullSize) {
  if (x < 0 || y < 0 || buttonHeight <= 0) return -1;
  const int width = fullSize ? clientWidth : buttonWidth;
  if (width <= 0 || x >= width * rows.perRow) return -1;
  const int index = (y / buttonHeight) * rows.perRow + x / width;
  return index < count ? index : -1;
}

}  // namespace shell
