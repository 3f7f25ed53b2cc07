#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/ByteStream.h"

namespace engine {

class MemoryStream;

enum class ProgressKind { Load, Save, Find };

// Called during long copies; setting cancel to true aborts with "Operation Cancelled".
using ProgressEvent =
    std::function<void(ProgressKind kind, const std::string& name, int percent, bool& cancel)>;

// The unit of progress: a report is due at most once per chunk.
inline constexpr int64_t kCopyChunk = 61440;
// The most moved in one transfer. Chunks between two reports travel together,
// since many small reads into fresh memory cost far more than a few large ones.
inline constexpr int64_t kCopyBlock = int64_t{16} << 20;

// Copies count bytes (-1: everything from the source position to its end),
// reporting 0, each new whole percent, and 100 before every chunk of the last
// kCopyChunk bytes, as if it copied chunk by chunk: when a report is made,
// exactly the chunks before it have been copied.
void CopyWithProgress(ByteStream& source, ByteStream& dest, int64_t count, ProgressKind kind,
                      const std::string& name, const ProgressEvent& onProgress);

// Appends everything from the source position to its end to dest, for sources
// whose size is not known beforehand (see ByteStream::SizeKnown); dest grows
// as the bytes arrive. With data it reports 0 once the first bytes arrived and
// 100 at the end; an empty source reports nothing.
void CopyToEndWithProgress(ByteStream& source, MemoryStream& dest, ProgressKind kind, const std::string& name,
                           const ProgressEvent& onProgress);

}  // namespace engine
