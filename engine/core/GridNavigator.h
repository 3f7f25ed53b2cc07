#pragma once

#include <cstdint>

#include "engine/core/HexGrid.h"

namespace engine {

enum class NavKey { None, Left, Right, Up, Down, PageUp, PageDown, Home, End, Tab, T, A, Shift, Insert, Digit };

// What a mouse press did, so the widget knows whether to start selecting.
struct PressResult {
  bool gridHandled = false;  // the press moved the caret (false: on the selection or the fixed area)
  bool onSelection = false;
};

// Moves the caret and extends the selection of a grid in answer to keys,
// mouse presses, moves, releases, double-clicks, the selecting timer and the
// wheel. Everything goes through the grid's cell admission.
class GridNavigator {
 public:
  explicit GridNavigator(HexGrid& grid) : grid_(grid) {}

  // Navigation keys; digit is 0..9 for NavKey::Digit. Returns whether the key was one of them.
  bool KeyDown(NavKey key, const InputState& mods, int digit = -1);

  // The cell a pointer counts as, with insert mode's snapping to the nearer caret gap.
  bool SnappedCell(int x, int y, GridCell& cell) const;
  // input: the modifiers and buttons held during the event; for a press,
  // leftButton says whether the left button is the one pressed.
  PressResult MousePress(int x, int y, const InputState& input, bool doubleClick);
  void MouseMove(int x, int y, const InputState& input);
  void MouseRelease(int x, int y, const InputState& input);
  // Selects the byte under the pointer (a double-click).
  void SelectByteAt(int x, int y);
  // The auto-scroll step while the left button is held; returns whether it scrolled.
  bool SelectingTimer(int x, int y, const InputState& input);
  bool Selecting() const { return selecting_; }
  bool ClickPending() const { return pendingClick_; }
  // The arrow shows over the selection and the fixed area when nothing is held.
  bool ArrowCursorAt(int x, int y, const InputState& mods) const;

  // Wheel notches (positive: up, away from the user). Returns false when the
  // notches are left to the font zoom of the widget.
  bool Wheel(int notches, const InputState& mods);

 private:
  void MoveToPosition(int64_t pos, bool charField, const InputState& input);
  int64_t Clamp(int64_t target) const;
  bool OnSelection(int x, int y) const;
  void Left(const InputState& mods);
  void Right(const InputState& mods);
  void Page(bool down, const InputState& mods);
  void SwitchField(const InputState& mods);

  HexGrid& grid_;
  bool selecting_ = false;
  bool pendingClick_ = false;
  int pressX_ = 0;
  int pressY_ = 0;
};

}  // namespace engine
