#pragma once

#include <QString>
#include <cstdint>

class QWidget;

namespace editor {

// Whether writing to the disk may be allowed: a disk holding a mounted file
// system is refused with a message naming where it is mounted; any other is
// asked about once. True when the user agreed.
bool ConfirmAllowWriting(QWidget* parent, const QString& device);

enum class DiskWriteChoice { Write, SaveUndoDataFirst, Cancel };

// Before the first save onto a disk: the sectors are written in place, with
// no temporary file, no rename and no backup. The user may keep the old
// contents of the sectors in a file first.
DiskWriteChoice AskBeforeDiskWrite(QWidget* parent, const QString& device, int64_t sectors, int64_t bytes);

}  // namespace editor
