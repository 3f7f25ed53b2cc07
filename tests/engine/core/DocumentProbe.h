#pragma once

#include <string>
#include <vector>

#include "engine/core/DocumentBuffer.h"

// A document that records what it tells its control, so tests can see the
// notifications and the busy cursor without a widget.
class DocumentProbe : public engine::DocumentBuffer {
 public:
  DocumentProbe() {
    OnProgress = [this](engine::ProgressKind kind, const std::string& name, int pct, bool& cancel) {
      progress.push_back(pct);
      kinds.push_back(kind);
      names.push_back(name);
      if (cancelAtCall > 0 && static_cast<int>(progress.size()) == cancelAtCall) cancel = true;
    };
    OnChange = [this] { ++changes; };
  }

  std::vector<int> progress;
  std::vector<engine::ProgressKind> kinds;
  std::vector<std::string> names;
  int cancelAtCall = 0;
  int changes = 0;
  int busyShown = 0;
  int busyRestored = 0;

  // The document's history, acting on a view that keeps nothing.
  engine::UndoStorage& History() { return Doc().History(noView_); }

 protected:
  void ShowBusyCursor() override { ++busyShown; }
  void RestoreCursor() override { ++busyRestored; }

 private:
  struct NoView final : engine::UndoView {
    engine::UndoViewState CaptureUndoView() const override { return {}; }
    void RestoreUndoView(const engine::UndoViewState&) override {}
    engine::UndoBookmarks CaptureBookmarks() const override { return {}; }
    void RestoreBookmarks(const engine::UndoBookmarks&) override {}
    void ShiftBookmarks(int64_t, int64_t, int64_t) override {}
    void UndoApplied() override {}
    void RedoApplied() override {}
  };
  NoView noView_;
};
