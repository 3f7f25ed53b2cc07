#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>

#include "editor/core/HashJob.h"
#include "editor/core/InspectorValues.h"

namespace engine {
class EditorHexGrid;
}

namespace editor {

class InspectorTree;

// The data inspector of one document window: the value table, its tree, and
// the checksums. Checksums of more than a few MiB are computed a slice at a
// time between events, showing "…" until done, so that neither loading nor
// moving the caret waits for them; an edit starts them again over the bytes
// as they now are. The bytes are read in place, never copied.
class DataInspector : public QObject {
  Q_OBJECT

 public:
  inline static const std::string kPending = "\u2026";
  // Selections up to this size are hashed at once; larger ones in slices.
  static constexpr int64_t kImmediateHashBytes = int64_t{4} << 20;
  static constexpr int64_t kSliceBytes = int64_t{4} << 20;

  DataInspector(engine::EditorHexGrid* hexed, QWidget* treeParent);

  InspectorTree* Tree() const { return tree_; }
  const ValueTexts& Texts() const { return texts_; }
  // How dates and decimals are written, as the analysis commands write them too.
  const InspectorLocale& Locale() const { return locale_; }

  // The tree's width for its widest values at the desktop font.
  int PreferredWidth() const;

  // Entries 0-2.
  void ShowStartOffset(int64_t startOffset);
  // The caret refresh of the change refresh; nothing for an empty document.
  void RefreshCaret(int64_t startOffset, bool swapEndian);
  // The whole document's checksums (after a load or a save); withSize also
  // writes the size row, which only a load does.
  void HashDocument(bool withSize);
  // How many times the selection's checksums were started, for tests.
  int SelectionHashRuns() const { return selectionHashRuns_; }
  bool HashesPending() const { return documentJob_.Running() || selectionJob_.Running(); }

 private:
  struct SelectionKey {
    int64_t low = -1;
    int64_t count = 0;
    uint64_t revision = 0;
    bool operator==(const SelectionKey&) const = default;
  };
  void HashSelection();
  void Step();
  void Show();

  engine::EditorHexGrid* hexed_;
  InspectorTree* tree_;
  ValueTexts texts_ = InitialValueTexts();
  InspectorLocale locale_;
  uint64_t revision_ = 0;
  uint64_t documentRevision_ = 0;
  HashJob documentJob_;
  HashJob selectionJob_;
  SelectionKey selectionKey_;
  int selectionHashRuns_ = 0;
  QTimer stepper_;
};

}  // namespace editor
