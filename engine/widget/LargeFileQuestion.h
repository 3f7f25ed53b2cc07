#pragma once

#include "engine/core/OutsideFile.h"

class QWidget;

namespace engine {

// The user's say on reading a large file whole: a question box over parent
// for each file above the limit. For a list, several also offers "Yes to
// All" and "No to All", and the decision keeps that answer for the rest of
// the list.
LargeFileDecision AskBeforeReadingLarge(QWidget* parent, bool several = false);

}  // namespace engine
