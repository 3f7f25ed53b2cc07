#pragma once

#include <string>
#include <vector>

#include "engine/core/HexGrid.h"

// A grid without a widget: fixed text metrics, a client area of a few rows,
// and counters for what it asks its widget to do.
class GridProbe : public engine::HexGrid {
 public:
  explicit GridProbe(int size = 0, int clientRows = 4) {
    SetTextMetrics(8, 14);  // 8 px per character, 16 px per row
    SetClientSize(2000, clientRows * 16);
    Fill(size);
  }
  void Fill(int size) {
    NewDocument("probe");
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i) bytes[static_cast<size_t>(i)] = static_cast<unsigned char>(i);
    if (size > 0) AppendBytes(bytes.data(), size);
  }
  // Delivers the posted selection-changed notification, as the widget's queue would.
  void RunQueue() {
    if (posted > 0) {
      posted = 0;
      DeliverSelectionChanged();
    }
  }
  int posted = 0;

  using engine::HexGrid::UpdateCaret;

 protected:
  void PostSelectionChanged() override { ++posted; }
};
