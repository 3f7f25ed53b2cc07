#pragma once

namespace shell {

// Buttons of one width laid out in rows across the bar.
struct ButtonRows {
  int perRow = 1;
  int rows = 0;
  int height = 0;  // of the bar
};

// With autoSize the bar grows a row at a time (never a scroll bar); without,
// it stays one button high. fullSize puts one button in each row.
ButtonRows LayOutButtons(int count, int clientWidth, int buttonWidth, int buttonHeight, bool autoSize,
                         bool fullSize = false);

struct ButtonCell {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ButtonCell&) const = default;
};

// The place of button index; fullSize buttons span the client width.
ButtonCell ButtonCellAt(int index, const ButtonRows& rows, int clientWidth, int buttonWidth, int buttonHeight,
                        bool fullSize = false);
// The button under a point, or -1.
int ButtonAt(int x, int y, int count, const ButtonRows& rows, int clientWidth, int buttonWidth, int buttonHeight,
             bool fullSize = false);

}  // namespace shell
