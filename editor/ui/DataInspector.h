#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>

#include "editor/core/HashCache.h"
#include "editor/core/HashJob.h"
#include "editor/core/InspectorValues.h"
#include "editor/core/PieceFingerprint.h"
#include "editor/ui/HashRunner.h"
#include "engine/core/PieceSnapshot.h"

namespace engine {
class EditorHexGrid;
}

namespace editor {

class InspectorTree;

// The data inspector of one document window: the value table, its tree, and
// the checksums. Checksums of more than a few MiB are computed on a worker
// thread over a snapshot of the bytes, showing "…" until done, so that
// neither loading nor moving the caret waits for them. An edit while the
// document's checksums are being computed starts them again once the edits
// pause. The selection's checksums are computed only while their rows can be
// seen. Both are kept by where their bytes come from, so an undo back to
// bytes seen before shows their checksums at once.
class DataInspector : public QObject {
  Q_OBJECT

 public:
  // Shown for the checksums of a disk with sectors that cannot be read.
  inline static const std::string kUnreadableHash = "(unreadable sectors)";

  inline static const std::string kPending = "\u2026";
  // Ranges up to this size are hashed at once; larger ones on the worker.
  static constexpr int64_t kImmediateHashBytes = int64_t{4} << 20;
  // How long edits must pause before a cancelled run starts again.
  static constexpr int kRestartDelayMs = 150;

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
  // How many times the selection's checksums were computed (not found
  // again), for tests.
  int SelectionHashRuns() const { return selectionHashRuns_; }
  bool HashesPending() const;

 private:
  // A selection over the bytes as they were when it was seen.
  struct SelectionRange {
    int64_t low = -1;
    int64_t count = 0;
    uint64_t revision = 0;
    engine::PieceSnapshot bytes;
    bool SameAs(const SelectionRange& other) const {
      return low == other.low && count == other.count && revision == other.revision;
    }
  };
  // Where a checksum goes.
  enum class Target { Document, Selection };

  void BytesChanged();
  void HashSelection();
  // Shows the checksums of [from, from + count) of bytes for target when
  // known or quickly computed; otherwise shows them pending and returns false.
  bool ShowQuickHashes(Target target, const engine::PieceSnapshot& bytes, int64_t from, int64_t count,
                       const PieceFingerprint& fingerprint);
  void StartHashDocument();
  void StartHashJob(Target target, const engine::PieceSnapshot& bytes, int64_t from, int64_t count,
                    PieceFingerprint fingerprint);
  void StartWaitingJobs();
  void SetHashes(Target target, const HashTexts& hashes);
  HashCache& CacheOf(Target target) { return target == Target::Document ? documentCache_ : selectionCache_; }
  void Show();

  engine::EditorHexGrid* hexed_;
  InspectorTree* tree_;
  ValueTexts texts_ = InitialValueTexts();
  InspectorLocale locale_;
  uint64_t revision_ = 0;
  HashCache documentCache_;
  HashCache selectionCache_;
  // The last non-empty selection, and the one the rows show (its snapshot
  // held while its checksums are computed).
  SelectionRange selection_;
  SelectionRange hashedSelection_;
  PieceFingerprint hashedSelectionPrint_;
  int selectionHashRuns_ = 0;
  // Runs that wait for the edits to pause.
  bool documentWaiting_ = false;
  // A disk's checksums wait until its Summary is opened: they read all of it.
  bool documentDeferred_ = false;
  bool selectionWaiting_ = false;
  QTimer restartTimer_;
  // Last: their threads stop before anything their results would reach is gone.
  HashRunner documentRunner_;
  HashRunner selectionRunner_;
};

}  // namespace editor
