#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/ByteStream.h"

namespace engine {

enum class ProgressKind { Load, Save, Find };

// Called during long copies; setting cancel to true aborts with "Operation Cancelled".
using ProgressEvent =
    std::function<void(ProgressKind kind, const std::string& name, int percent, bool& cancel)>;

inline constexpr int64_t kCopyChunk = 61440;

// Copies count bytes (-1: everything from the source position to its end) in
// chunks of kCopyChunk, reporting 0, each new whole percent, and 100 before
// every chunk of the last kCopyChunk bytes.
void CopyWithProgress(ByteStream& source, ByteStream& dest, int64_t count, ProgressKind kind,
                      const std::string& name, const ProgressEvent& onProgress);

}  // namespace engine
