#pragma once

#include <QList>
#include <QPixmap>

namespace calc {

// One small picture per history line kind, indexed by the kind number
// (0 and 1 are unused and empty).
QList<QPixmap> MakeEventImages();

}  // namespace calc
