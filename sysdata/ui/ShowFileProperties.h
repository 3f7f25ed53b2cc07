#pragma once

#include <QString>

class QWidget;

namespace sysdata {

// Shows the properties of a file: asks the desktop's file manager over
// D-Bus (org.freedesktop.FileManager1.ShowItemProperties) and, where none
// answers, opens our own properties window owned by `owner`. Returns false,
// showing nothing, when the path names no existing file (an untitled
// document, "<new>", or a file that is gone).
bool ShowFileProperties(QWidget* owner, const QString& path);

// The D-Bus half alone: true when a file manager accepted the request.
bool AskFileManagerForProperties(const QString& absolutePath);

}  // namespace sysdata
