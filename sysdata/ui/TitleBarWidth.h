#pragma once

class QWidget;

namespace sysdata {

// How wide a window must be for the window manager to show its whole title:
// the title with the program's name that the desktop adds to it ("Memory
// Dump — Datavisor"), in a bold face as title bars mostly use, plus room
// for the bar's icon and buttons. Narrower windows get an elided title.
int TitleBarWidth(const QWidget& window);

}  // namespace sysdata
