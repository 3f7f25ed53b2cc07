#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/BookmarkSlots.h"
#include "engine/core/DocumentBuffer.h"
#include "engine/core/GridGeometry.h"
#include "engine/core/GridViewport.h"
#include "engine/core/GridColors.h"
#include "engine/core/OffsetFormat.h"
#include "engine/core/RulerTexts.h"
#include "engine/core/SelectionState.h"
#include "engine/core/Translation.h"

namespace engine {

enum class CaretKind { Full, Left, Bottom, Auto };

// The modifier keys and mouse buttons held during the event being handled.
struct InputState {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool leftButton = false;
};

// The document laid out as a grid: layout properties, the current cell
// (the caret), the active field, the selection and its rules, bookmarks, the
// offset format and the ruler, scrolling, and the navigation commands. It is
// plain C++; the widget paints from it and forwards its input events here.
class HexGrid : public DocumentBuffer {
 public:
  HexGrid();

  // --- mapping ---
  int64_t PositionAt(int col, int64_t row) const { return geometry_.PositionAt(col, row); }
  GridCell CellOf(int64_t position, bool inCharField) const { return geometry_.CellOf(position, inCharField); }
  int OtherFieldColumn(int col) const { return geometry_.OtherFieldColumn(col); }
  const GridGeometry& Geometry() const { return geometry_; }
  int ColCount() const { return geometry_.ColCount(); }
  int64_t RowCount() const { return viewport_.RowCount(); }

  // --- the current cell and scrolling ---
  int Col() const { return col_; }
  int64_t Row() const { return row_; }
  // Asks the admission rules; returns whether the cell became current.
  // input: the keys and buttons held by the event that asks for the move
  // (Shift or a held left button keep the selection).
  bool MoveColRow(int col, int64_t row, const InputState& input = {});
  int64_t TopRow() const { return viewport_.TopRow(); }
  int LeftCol() const { return viewport_.LeftCol(); }
  void SetTopRow(int64_t row);
  void SetLeftCol(int col);
  int VisibleRowCount() const { return viewport_.VisibleRowCount(); }
  const GridViewport& Viewport() const { return viewport_; }

  // --- caret, fields and selection ---
  int64_t CaretPosition() const;
  bool InCharField() const;
  void SetInCharField(bool value);
  bool ActiveFieldIsChar() const { return activeFieldIsChar_; }
  int64_t SelCount() const { return selection_.Count(); }
  int64_t SelStart() const;
  int64_t SelEnd() const;
  bool IsSelected(int64_t pos) const { return selection_.Contains(pos); }
  const SelectionState& Selection() const { return selection_; }
  bool ShiftSelecting() const { return selection_.shiftSelecting; }
  void SetShiftSelecting(bool value) { selection_.shiftSelecting = value; }
  void SetSelStart(int64_t pos);
  void SetSelEnd(int64_t pos);
  void SetSelection(int64_t a, int64_t b);
  void ResetSelection(bool repaint);
  void SelectAll();
  int64_t Seek(int64_t offset, int origin);
  // The last position the caret may take: DataSize in insert mode, else DataSize - 1.
  int64_t LastCaretPosition() const;

  // --- bookmarks ---
  void ToggleBookmark(int index, int64_t pos, bool inCharField);
  bool GotoBookmark(int index);
  void AdjustBookmarks(int64_t from, int64_t delta);
  const BookmarkSlots& Bookmarks() const { return bookmarks_; }

  // --- layout properties ---
  int BytesPerRow() const { return bytesPerRow_; }
  void SetBytesPerRow(int value);
  int BytesPerColumn() const { return bytesPerColumn_; }
  void SetBytesPerColumn(int value);
  int BytesPerUnit() const { return bytesPerUnit_; }
  void SetBytesPerUnit(int value);
  int RulerBytesPerUnit() const { return rulerBytesPerUnit_; }
  void SetRulerBytesPerUnit(int value);
  int RulerUnit() const { return rulerBytesPerUnit_ == -1 ? bytesPerUnit_ : rulerBytesPerUnit_; }
  int BytesPerBlock() const { return bytesPerBlock_; }
  void SetBytesPerBlock(int value);
  bool SeparateBlocksInCharField() const { return separateBlocks_; }
  void SetSeparateBlocksInCharField(bool value);
  bool UnicodeChars() const { return unicodeChars_; }
  void SetUnicodeChars(bool value);
  // The character set of the character field; only TranslationKind::AsIs in unicode mode.
  TranslationKind Translation() const { return translation_; }
  void SetTranslation(TranslationKind value);
  bool UnicodeBigEndian() const { return unicodeBigEndian_; }
  void SetUnicodeBigEndian(bool value);
  bool SwapNibbles() const { return swapNibbles_; }
  void SetSwapNibbles(bool value);
  engine::CaretKind CaretKind() const { return caretKind_; }
  void SetCaretKind(engine::CaretKind value);
  // The shape CaretKind::Auto stands for under the current modes.
  engine::CaretKind EffectiveCaretKind() const;
  bool ZoomOnWheel() const { return zoomOnWheel_; }
  void SetZoomOnWheel(bool value) { zoomOnWheel_ = value; }
  bool WantTabs() const { return wantTabs_; }
  void SetWantTabs(bool value) { wantTabs_ = value; }

  // --- display properties ---
  bool ShowRuler() const { return showRuler_; }
  void SetShowRuler(bool value);
  int RulerNumberBase() const { return rulerNumberBase_; }
  void SetRulerNumberBase(int value);
  bool HexLowerCase() const { return hexLowerCase_; }
  void SetHexLowerCase(bool value);
  char16_t MaskChar() const { return maskChar_; }
  void SetMaskChar(char16_t value);
  bool FocusFrame() const { return focusFrame_; }
  void SetFocusFrame(bool value);
  bool DrawGridLines() const { return drawGridLines_; }
  void SetDrawGridLines(bool value);
  bool DrawGutter3D() const { return drawGutter3D_; }
  void SetDrawGutter3D(bool value);
  int GutterWidth() const { return gutterWidth_; }
  void SetGutterWidth(int value);
  bool ShowPositionIfNotFocused() const { return showPositionIfNotFocused_; }
  void SetShowPositionIfNotFocused(bool value);
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool value);
  bool GraySelectionIfNotFocused() const { return graySelectionIfNotFocused_; }
  void SetGraySelectionIfNotFocused(bool value);
  GridColors& Colors() { return colors_; }
  const GridColors& Colors() const { return colors_; }
  const char* HexDigits() const { return hexLowerCase_ ? "0123456789abcdef" : "0123456789ABCDEF"; }
  // Codes 0..31 are not displayable and show as MaskChar.
  static bool IsDisplayable(uint32_t code) { return code >= 32; }

  // --- offset format and ruler ---
  const std::string& OffsetFormatText() const { return offsetFormatText_; }
  void SetOffsetFormat(const std::string& text);
  const OffsetFormat& ParsedOffsetFormat() const { return offsetFormat_; }
  virtual std::string FormatOffset(int64_t position);
  virtual std::string FormatOffsetAny(int64_t position);
  const RulerTexts& Ruler() const { return ruler_; }

  // --- metrics and focus, fed by the widget ---
  // Width of "w" and height of "yY" in the control's font.
  void SetTextMetrics(int charWidth, int textHeight);
  void SetClientSize(int width, int height);
  int CharWidth() const { return charWidth_; }
  int RowHeight() const { return rowHeight_; }
  bool Focused() const { return focused_; }
  void SetFocused(bool value);

  // --- events ---
  std::function<void()> OnSelectionChanged;
  std::function<void()> OnBookmarkChanged;
  std::function<void()> OnTopLeftChanged;
  // Replaces the offset format for every offset text; Number is the byte position.
  std::function<void(int64_t number, std::string& offsetText)> OnGetOffsetText;
  // Runs the coalesced selection-changed event; the widget calls it when the
  // posted notification arrives.
  void DeliverSelectionChanged();

 protected:
  // DocumentBuffer hooks made real here.
  void SelectionChanged() override;
  void RowsLaidOut() override;
  void MoveCaretToStart() override;
  void PlaceCaretAfterRemoval(int64_t row, int col) override;
  void ClearSelectionSilently() override;
  void InsertModeChanged() override;
  void OtherViewReplaced(int64_t pos, int64_t oldCount, int64_t newCount) override;
  virtual void BookmarkChanged();

  // Hooks for the widget. Defaults do nothing (or repaint everything).
  virtual void InvalidateCells(int colFrom, int64_t rowFrom, int colTo, int64_t rowTo);
  virtual void InvalidateRows(int64_t rowFrom, int64_t rowTo);
  // The first selection change of a burst; the widget posts DeliverSelectionChanged.
  virtual void PostSelectionChanged() {}
  // Rows, columns, widths or the scroll position changed.
  virtual void GridChanged() {}
  virtual void ScrollChanged() {}
  // The caret moved or changed shape.
  virtual void CaretChanged() {}

  BookmarkSlots& MutableBookmarks() { return bookmarks_; }

  // Places the caret on the current cell; the active field follows it.
  void UpdateCaret();
  void AdjustMetrics();
  void RebuildRuler();

 private:
  bool AdmitCell(int col, int64_t row, const InputState& input);
  void RepaintMove(int oldCol, int64_t oldRow, int newCol, int64_t newRow);
  void ExtendSelectionTo(int col, int64_t row);
  void SetCurrentCell(int col, int64_t row);
  void RepaintSelectionChange(const SelectionState& before);
  void FollowLayoutUnits();
  void SelectionAfterUnitChange();

  GridGeometry geometry_{16, false};
  GridViewport viewport_;
  SelectionState selection_;
  BookmarkSlots bookmarks_;
  GridColors colors_;
  OffsetFormat offsetFormat_;
  std::string offsetFormatText_;
  RulerTexts ruler_;

  int col_ = kFirstHexCol;
  int64_t row_ = kFirstDataRow;
  bool activeFieldIsChar_ = false;
  bool focused_ = false;
  bool admitting_ = false;
  bool offsetEventRunning_ = false;
  int selectionSignals_ = 0;
  int charWidth_ = 8;
  int rowHeight_ = 16;

  int bytesPerRow_ = 16;
  int bytesPerColumn_ = 2;
  int bytesPerUnit_ = 1;
  int rulerBytesPerUnit_ = -1;
  int bytesPerBlock_ = -1;
  bool separateBlocks_ = true;
  bool unicodeChars_ = false;
  bool unicodeBigEndian_ = false;
  TranslationKind translation_ = TranslationKind::AsIs;
  bool swapNibbles_ = false;
  engine::CaretKind caretKind_ = engine::CaretKind::Auto;
  bool zoomOnWheel_ = true;
  bool wantTabs_ = true;
  bool showRuler_ = false;
  int rulerNumberBase_ = 16;
  bool hexLowerCase_ = false;
  char16_t maskChar_ = u'.';
  bool focusFrame_ = true;
  bool drawGridLines_ = false;
  bool drawGutter3D_ = true;
  int gutterWidth_ = -1;
  bool showPositionIfNotFocused_ = false;
  bool hideSelection_ = false;
  bool graySelectionIfNotFocused_ = false;
};

}  // namespace engine
