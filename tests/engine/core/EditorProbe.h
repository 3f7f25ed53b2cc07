#pragma once

#include <string>
#include <vector>

#include "engine/core/HexEditor.h"

// An editing grid without a widget: fixed metrics, given bytes, and helpers
// to place the caret and type.
class EditorProbe : public engine::HexEditor {
 public:
  explicit EditorProbe(const std::vector<uint8_t>& bytes = {}) {
    SetTextMetrics(8, 14);
    SetClientSize(2000, 8 * 16);
    SetBytes(bytes);
  }
  void SetBytes(const std::vector<uint8_t>& bytes) {
    NewDocument("probe");
    if (!bytes.empty()) AppendBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    SetModifiedFlag(false);
  }
  std::vector<uint8_t> Bytes() const { return engine::DocumentBuffer::Bytes().ReadRange(0, DataSize()); }
  // The caret on pos, in the hex field's first or second column or in the character field.
  void Place(int64_t pos, bool charField = false, bool lowNibble = false) {
    engine::GridCell cell = CellOf(pos, charField);
    if (lowNibble) ++cell.col;
    MoveColRow(cell.col, cell.row);
  }
  int64_t Pos() const { return PositionAt(Col(), Row()); }
  bool OnLowNibble() const { return !Geometry().IsCharCol(Col()) && (Col() - engine::kFirstHexCol) % 2 == 1; }
  void Type(const std::u32string& text) {
    for (const char32_t ch : text) KeyChar(ch);
  }
  int invalidKeys = 0;
  EditorProbe& CountInvalidKeys() {
    OnInvalidKey = [this] { ++invalidKeys; };
    return *this;
  }
};
