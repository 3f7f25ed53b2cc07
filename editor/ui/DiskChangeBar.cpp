/*
 * Watches a document's file and its folder, and shows a bar when the file changed on disk. Watcher
 * events restart a 200 ms single-shot timer, so a burst of events leads to one Check. Check
 * re-adds the file to the watch and asks the document what changed. It hides the bar when nothing
 * changed or the change was already kept. Keep tells the document to accept the shown change;
 * Reload is left to whoever handles reloadRequested.
 */
#include "editor/ui/DiskChangeBar.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "engine/core/FileNameCodec.h"
#include "engine/widget/EditorHexGrid.h"

namespace editor {

DiskChangeBar::DiskChangeBar(engine::EditorHexGrid* grid, QWidget* parent)
    : QFrame(parent),
      grid_(grid),
      text_(new QLabel(this)),
      reload_(new QPushButton(tr("&Reload"), this)),
      keep_(new QPushButton(tr("&Keep This Version"), this)) {
  setObjectName(QStringLiteral("DiskChangeBar"));
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::ToolTipBase);
  text_->setForegroundRole(QPalette::ToolTipText);
  text_->setWordWrap(true);
  reload_->setObjectName(QStringLiteral("DiskChangeReload"));
  keep_->setObjectName(QStringLiteral("DiskChangeKeep"));
  // The grid keeps the keyboard; the buttons answer their Alt keys and clicks.
  reload_->setFocusPolicy(Qt::NoFocus);
  keep_->setFocusPolicy(Qt::NoFocus);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(6, 3, 6, 3);
  layout->addWidget(text_, 1);
  layout->addWidget(reload_);
  layout->addWidget(keep_);
  hide();

  settle_.setSingleShot(true);
  settle_.setInterval(200);
  connect(&settle_, &QTimer::timeout, this, &DiskChangeBar::Check);
  // Each event restarts the timer, so Check runs 200 ms after the last event of a burst.
  connect(&watcher_, &QFileSystemWatcher::fileChanged, &settle_, qOverload<>(&QTimer::start));
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, &settle_, qOverload<>(&QTimer::start));
  connect(reload_, &QPushButton::clicked, this, &DiskChangeBar::reloadRequested);
  connect(keep_, &QPushButton::clicked, this, &DiskChangeBar::KeepVersion);
}

void DiskChangeBar::Watch(const QString& path) {
  // Both lists are emptied before the new path is set, so nothing of the old path stays watched.
  if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
  if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
  path_ = path;
  if (!path_.isEmpty()) {
    // The folder tells of renames over the file and of its deletion.
    watcher_.addPath(QFileInfo(path_).absolutePath());
    Rearm();
  }
  // Check runs at once instead of waiting for an event, so the bar matches the new path
  // immediately.
  Check();
}

// A file replaced or deleted drops out of the watch; its name is watched again once it exists.
void DiskChangeBar::Rearm() {
  if (!path_.isEmpty() && !watcher_.files().contains(path_) && QFileInfo::exists(path_)) watcher_.addPath(path_);
}

void DiskChangeBar::Check() {
  Rearm();
  const engine::DiskChange change = grid_->Doc().ChangeOnDisk();
  // A change equal to the one the document was told to keep hides the bar; a later, different
  // change shows it again.
  if (change.kind == engine::DiskChangeKind::None || change == grid_->Doc().KeptChange()) {
    shown_ = {};
    hide();
    return;
  }
  // The same change already on display is not written again when more events arrive.
  if (isVisible() && change == shown_) return;
  shown_ = change;
  // The file name is decoded and turned into its shown form, and only its last component goes into
  // the message.
  const QString shown = QString::fromStdU16String(engine::ShownFileName(engine::DecodeFileName(grid_->FileName())));
  const std::string name = QFileInfo(shown).fileName().toStdString();
  text_->setText(QString::fromStdString(engine::DiskChangeText(name, change)) +
                 tr(" Until you choose, Save is refused."));
  // A file that is gone cannot be loaded again.
  reload_->setEnabled(change.kind != engine::DiskChangeKind::Deleted);
  show();
}

void DiskChangeBar::KeepVersion() {
  // The document keeps its version despite exactly the change on display, which is what Check
  // compares with KeptChange.
  grid_->Doc().KeepDespite(shown_);
  shown_ = {};
  hide();
  // Focus goes back to the grid, since the buttons never take it.
  grid_->setFocus();
}

}  // namespace editor
