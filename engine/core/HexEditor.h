#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/HexGrid.h"
#include "engine/core/UndoStorage.h"
#include "engine/core/UndoDocument.h"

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
  void ChangeByte(int32_t p, uint8_t oldValue, uint8_t newValue, const std::string& desc = {});
  void ChangeWord(int32_t p, uint16_t oldValue, uint16_t newValue, const std::string& desc = {});
  void InsertBuffer(const void* data, int32_t count, bool moveCaret, const std::string& desc, int32_t p);
  void AppendBuffer(const void* data, int32_t count, bool moveCaret, const std::string& desc = {});
  void ReplaceSelection(const void* data, int32_t count, bool moveCaret, const std::string& desc = {});
  void DeleteSelection(const std::string& desc = {});
  void DeleteUnit(bool backwards, const std::string& desc = {});
  bool InsertNibble(int32_t p, bool atHighNibble, const std::string& desc = {});
  bool DeleteNibble(int32_t p, bool atHighNibble, const std::string& desc = {});
  // Returns the number of bytes written.
  int32_t ReplaceRange(const void* data, int32_t p, bool moveCaret, const std::string& desc, int32_t newCount,
                       int32_t oldCount);
  void InsertAtCaret(const void* data, int32_t count, const std::string& desc = {});
  // Converts start..end (inclusive) from set from to set to; false when nothing was done.
  bool ConvertRange(int32_t start, int32_t end, const std::string& desc, TranslationKind to, TranslationKind from);

  // --- availability ---
  bool CanCopy() const { return DataSize() > 0 && SelCount() > 0; }
  bool CanCut() const { return CanCopy() && !ReadOnlyView() && !NoSizeChange(); }

  // --- undo ---
  bool CanUndo() const { return undo_.CanUndo(); }
  bool CanRedo() const { return undo_.CanRedo(); }
  void Undo();
  void Redo();
  std::string UndoDescription() const { return undo_.UndoDescription(); }
  void ClearUndo() { undo_.ClearUndo(); }
  void BeginUndoGroup() { undo_.BeginGroup(); }
  void EndUndoGroup() { undo_.EndGroup(); }
  // The last count steps become one step under desc (a drag that moved bytes).
  void GroupLastUndo(int32_t count, const std::string& desc) { undo_.GroupLast(count, desc); }

  // --- typing ---
  // A typed character (Unicode). Returns whether it changed or moved anything;
  // a refused one fires OnInvalidKey.
  bool KeyChar(char32_t ch);
  // Backspace and Delete; returns whether the key was handled.
  bool EditKeyDown(EditKey key, const InputState& mods);
  std::function<void()> OnInvalidKey;

 protected:
  // Every byte write goes through here (DocumentBuffer's InsertRoom too), so
  // that writes inside an open undo group are noted.
  void WriteBytes(const void* src, int32_t pos, int32_t count) override;
  void EmptyUndoHistory() override { undo_.ClearUndo(); }
  bool UndoGroupOpen() const override { return undo_.GroupOpen(); }
  // Typing moves the caret one nibble or character on as the Right key does;
  // the widget routes it through its own key handling.
  virtual void SendRightKey();

 private:
  // The document as the undo storage sees it. Kept out of the control's
  // surface: only the undo storage may resize the data, set raw change marks
  // or restore a recorded view.
  class UndoAdapter final : public UndoDocument {
   public:
    explicit UndoAdapter(HexEditor& editor) : editor_(editor) {}

    int32_t DataSize() const override { return editor_.DataSize(); }
    int32_t MaxUndo() const override { return editor_.MaxUndo(); }
    bool ReadOnlyView() const override { return editor_.ReadOnlyView(); }
    bool NoSizeChange() const override { return editor_.NoSizeChange(); }
    void SetModifiedFlag(bool value) override { editor_.SetModifiedFlag(value); }
    uint8_t* DataPointer() override { return editor_.DataPointer(); }
    void WriteBytes(const void* src, int32_t pos, int32_t count) override { editor_.WriteBytes(src, pos, count); }
    void InsertRoom(const void* src, int32_t count, int32_t pos) override { editor_.InsertRoom(src, count, pos); }
    void RemoveRange(int32_t start, int32_t endExclusive, int32_t row, int32_t col) override;
    void ResizeData(int32_t size) override;
    bool ChangeMark(int32_t pos) const override { return editor_.Marks().Get(pos); }
    void SetChangeMark(int32_t pos, bool value) override;
    void TruncateChangeMarks(int32_t pos) override { editor_.RawMarks().Truncate(pos); }
    UndoViewState CaptureUndoView() const override;
    void RestoreUndoView(const UndoViewState& view) override;
    UndoBookmarks CaptureBookmarks() const override;
    void RestoreBookmarks(const UndoBookmarks& bookmarks) override;
    void ShiftBookmarks(int32_t from, int32_t delta, int32_t sizeAfter) override;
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

  UndoAdapter undoAdapter_{*this};
  engine::UndoStorage undo_{undoAdapter_};
};

}  // namespace engine
