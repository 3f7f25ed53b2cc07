#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/HexGrid.h"
#include "engine/core/UndoStorage.h"
#include "engine/core/UndoView.h"

namespace engine {

// The keys the editing core handles besides navigation.
enum class EditKey { Backspace, Delete };

// The grid with its editing commands, typing and undo history. Every command
// records its undo step first; a refused step raises "Cannot update undo
// storage" before anything changes.
class HexEditor : public HexGrid {
 public:
  HexEditor();
  ~HexEditor() override;

  // --- editing commands; an empty desc means the undo kind's default text ---
  // The 16-bit values are the two bytes at p read little-endian.
  void ChangeByte(int64_t p, uint8_t oldValue, uint8_t newValue, const std::string& desc = {});
  void ChangeWord(int64_t p, uint16_t oldValue, uint16_t newValue, const std::string& desc = {});
  void InsertBuffer(const void* data, int64_t count, bool moveCaret, const std::string& desc, int64_t p);
  void AppendBuffer(const void* data, int64_t count, bool moveCaret, const std::string& desc = {});
  void ReplaceSelection(const void* data, int64_t count, bool moveCaret, const std::string& desc = {});
  void DeleteSelection(const std::string& desc = {});
  void DeleteUnit(bool backwards, const std::string& desc = {});
  bool InsertNibble(int64_t p, bool atHighNibble, const std::string& desc = {});
  bool DeleteNibble(int64_t p, bool atHighNibble, const std::string& desc = {});
  // Returns the number of bytes written.
  int64_t ReplaceRange(const void* data, int64_t p, bool moveCaret, const std::string& desc, int64_t newCount,
                       int64_t oldCount);
  void InsertAtCaret(const void* data, int64_t count, const std::string& desc = {});
  // Converts start..end (inclusive) from set from to set to; false when nothing was done.
  bool ConvertRange(int64_t start, int64_t end, const std::string& desc, TranslationKind to, TranslationKind from);

  // --- availability ---
  bool CanCopy() const { return DataSize() > 0 && SelCount() > 0; }
  bool CanCut() const { return CanCopy() && !ReadOnlyView() && !NoSizeChange(); }

  // --- undo (the document's history, acting on this view) ---
  bool CanUndo() const { return Doc().History().CanUndo(); }
  bool CanRedo() const { return Doc().History().CanRedo(); }
  void Undo();
  void Redo();
  std::string UndoDescription() const { return Doc().History().UndoDescription(); }
  void ClearUndo() { History().ClearUndo(); }
  void BeginUndoGroup() { History().BeginGroup(); }
  void EndUndoGroup() { History().EndGroup(); }
  // The last count steps become one step under desc (a drag that moved bytes).
  void GroupLastUndo(int64_t count, const std::string& desc) { History().GroupLast(count, desc); }

  // --- typing ---
  // A typed character (Unicode). Returns whether it changed or moved anything;
  // a refused one fires OnInvalidKey.
  bool KeyChar(char32_t ch);
  // Backspace and Delete; returns whether the key was handled.
  bool EditKeyDown(EditKey key, const InputState& mods);
  std::function<void()> OnInvalidKey;

 protected:
  // Typing moves the caret one nibble or character on as the Right key does;
  // the widget routes it through its own key handling.
  virtual void SendRightKey();

 private:
  // This view as the undo history sees it. Kept out of the control's
  // surface: only the history may restore a recorded view.
  class UndoAdapter final : public UndoView {
   public:
    explicit UndoAdapter(HexEditor& editor) : editor_(editor) {}

    UndoViewState CaptureUndoView() const override;
    void RestoreUndoView(const UndoViewState& view) override;
    UndoBookmarks CaptureBookmarks() const override;
    void RestoreBookmarks(const UndoBookmarks& bookmarks) override;
    void ShiftBookmarks(int64_t from, int64_t delta, int64_t sizeAfter) override;
    void DataShrunk() override { editor_.KeepCaretInData(); }
    void UndoApplied() override;
    void RedoApplied() override;

   private:
    HexEditor& editor_;
  };

  bool CaretInCharField() const { return Geometry().IsCharCol(Col()); }
  int64_t RawCaretPosition() const { return PositionAt(Col(), Row()); }
  void MoveCaretTo(int64_t pos, bool charField);
  // After a removal without a caret reference the caret may lie beyond the data.
  void KeepCaretInData();
  void InvalidateBytes(int64_t from, int64_t to);
  bool TypeHexDigit(char32_t ch, int64_t p);
  bool TypeCharacter(char32_t ch, int64_t p);
  void InvalidKey();

  UndoStorage& History() { return Doc().History(undoAdapter_); }

  UndoAdapter undoAdapter_{*this};
};

}  // namespace engine
