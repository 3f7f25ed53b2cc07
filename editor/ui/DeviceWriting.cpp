/*
 * Two modal warnings guard writing straight onto a disk device. The first decides whether writing
 * may be switched on at all: it refuses outright when the mount table lists the device node as
 * mounted, and otherwise asks with No as the default. The second is shown before a save writes
 * changed sectors in place, and returns the user's choice among writing, saving undo data first,
 * or cancelling.
 */
#include "editor/ui/DeviceWriting.h"

#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include "editor/ui/MessageHelpers.h"
#include "sysdata/core/MountTable.h"

namespace editor {

bool ConfirmAllowWriting(QWidget* parent, const QString& device) {
  const std::vector<std::string> mounts = sysdata::MountPointsOnNode(device.toStdString());
  // A mounted device is refused without a question: the message lists every mount point joined by
  // commas, and false is returned so the caller leaves writing off.
  if (!mounts.empty()) {
    QStringList points;
    for (const std::string& point : mounts) points << QString::fromStdString(point);
    ShowWarning(parent, QStringLiteral("%1 holds a mounted file system (%2). Writing to it could destroy that file "
                                       "system; unmount it first.")
                            .arg(device, points.join(QStringLiteral(", "))));
    return false;
  }
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Allow Writing"),
                  QStringLiteral("Allow writing to %1?\n\nNo file system on it is mounted. Saving writes the changed "
                                 "sectors straight onto the disk.")
                      .arg(device),
                  QMessageBox::Yes | QMessageBox::No, parent);
  // No is the default, so pressing Enter does not allow writing.
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

DiskWriteChoice AskBeforeDiskWrite(QWidget* parent, const QString& device, int64_t sectors, int64_t bytes) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Save"),
                  QStringLiteral("Write %1 changed sector(s), %2 bytes, straight onto %3?\n\nThere is no temporary "
                                 "file, no rename and no backup (.bak): the old contents of these sectors are "
                                 "overwritten. Save undo data first to keep them.")
                      .arg(sectors)
                      .arg(bytes)
                      .arg(device),
                  QMessageBox::NoButton, parent);
  QPushButton* write = box.addButton(QStringLiteral("&Write"), QMessageBox::AcceptRole);
  QPushButton* undo = box.addButton(QStringLiteral("Save &undo data to..."), QMessageBox::ActionRole);
  QPushButton* cancel = box.addButton(QMessageBox::Cancel);
  // Cancel is both the default and the Escape button, so Enter or Escape ends in Cancel.
  box.setDefaultButton(cancel);
  box.setEscapeButton(cancel);
  box.exec();
  // Any button other than the two added here ends as Cancel.
  if (box.clickedButton() == write) return DiskWriteChoice::Write;
  if (box.clickedButton() == undo) return DiskWriteChoice::SaveUndoDataFirst;
  return DiskWriteChoice::Cancel;
}

}  // namespace editor
