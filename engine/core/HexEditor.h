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
class HexEditor : public HexGrid, public UndoDocument {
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
  engine::UndoStorage& UndoStorage() { return undo_; }
  const engine::UndoStorage& UndoStorage() const { return undo_; }

  // --- typing ---
  // A typed character (Unicode). Returns whether it changed or moved anything;
  // a refused one fires OnInvalidKey.
  bool KeyChar(char32_t ch);
  // Backspace and Delete; returns whether the key was handled.
  bool EditKeyDown(EditKey key, const InputState& mods);
  std::function<void()> OnInvalidKey;

  // --- the document as the undo storage sees it ---
  int32_t DataSize() const override { return DocumentBuffer::DataSize(); }
  int32_t MaxUndo() const override { return DocumentBuffer::MaxUndo(); }
  bool ReadOnlyView() const override { return DocumentBuffer::ReadOnlyView(); }
  bool NoSizeChange() const override { return DocumentBuffer::NoSizeChange(); }
  void SetModifiedFlag(bool value) override { DocumentBuffer::SetModifiedFlag(value); }
  uint8_t* DataPointer() override { return DocumentBuffer::DataPointer(); }
  const uint8_t* DataPointer() const { return DocumentBuffer::DataPointer(); }
  void WriteBytes(const void* src, int32_t pos, int32_t count) override;
  void InsertRoom(const void* src, int32_t count, int32_t pos) override { DocumentBuffer::InsertRoom(src, count, pos); }
  void RemoveRange(int32_t start, int32_t endExclusive, int32_t row, int32_t col) override;
  void ResizeData(int32_t size) override;
  bool ChangeMark(int32_t pos) const override { return Marks().Get(pos); }
  void SetChangeMark(int32_t pos, bool value) override;
  void TruncateChangeMarks(int32_t pos) override { RawMarks().Truncate(pos); }
  UndoViewState CaptureUndoView() const override;
  void RestoreUndoView(const UndoViewState& view) override;
  UndoBookmarks CaptureBookmarks() const override;
  void RestoreBookmarks(const UndoBookmarks& bookmarks) override;
  void ShiftBookmarks(int32_t from, int32_t delta, int32_t sizeAfter) override;
  void UndoApplied() override;
  void RedoApplied() override;

 protected:
  void EmptyUndoHistory() override { undo_.ClearUndo(); }
  bool UndoGroupOpen() const override { return undo_.GroupOpen(); }
  // Typing moves the caret one nibble or character on as the Right key does;
  // the widget routes it through its own key handling.
  virtual void SendRightKey();

 private:
  bool CaretInCharField() const { return Geometry().IsCharCol(Col()); }
  int64_t RawCaretPosition() const { return PositionAt(Col(), Row()); }
  void MoveCaretTo(int64_t pos, bool charField);
  // After a removal without a caret reference the caret may lie beyond the data.
  void KeepCaretInData();
  void InvalidateBytes(int64_t from, int64_t to);
  bool TypeHexDigit(char32_t ch, int64_t p);
  bool TypeCharacter(char32_t ch, int64_t p);
  void InvalidKey();

  engine::UndoStorage undo_{*this};
};

}  // namespace engine
