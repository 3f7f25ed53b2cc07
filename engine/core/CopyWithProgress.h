#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Stream.h"

namespace engine {

enum TMPHProgressKind { pkLoad, pkSave, pkFind };

// Called during long copies; setting cancel to true aborts with "Operation Cancelled".
using TMPHProgressEvent =
    std::function<void(TMPHProgressKind kind, const std::string& name, int percent, bool& cancel)>;

inline constexpr int64_t kCopyChunk = 61440;

// Copies count bytes (-1: everything from the source position to its end) in
// chunks of kCopyChunk, reporting 0, each new whole percent, and 100 before
// every chunk of the last kCopyChunk bytes.
void CopyWithProgress(TStream& source, TStream& dest, int64_t count, TMPHProgressKind kind,
                      const std::string& name, const TMPHProgressEvent& onProgress);

}  // namespace engine
