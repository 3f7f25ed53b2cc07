#pragma once

#include <QSettings>

namespace editor {

// The program's settings store (user scope, the platform's native format);
// every window reads and writes its own group of it. A settings file that is
// not a regular file (a FIFO would block the start) is left alone and said so
// on stderr, once: without the own file the program runs on defaults kept for
// this session only.
QSettings AppSettings();

}  // namespace editor
