#pragma once

#include <cstdint>
#include <string>

#include "engine/core/ByteStream.h"
#include "engine/core/CopyWithProgress.h"
#include "engine/core/PieceSnapshot.h"

namespace engine {

// For WritePieces: write from the output's current offset, and leave the
// offset after the written bytes.
inline constexpr int64_t kAtCurrentOffset = -1;

// Writes bytes [from, to) of pieces to the file open for writing as fd, from
// offset at on (or kAtCurrentOffset). Runs near the speed of copying a file:
// large unchanged file pieces are copied inside the kernel (copy_file_range,
// or large reads and writes where the file systems do not allow it), the
// rest is gathered into large writes, and holes of a sparse source stay
// holes in the output, which is lengthened over a trailing one. Bytes the
// output held before are overwritten, holes included.
//
// The output must be another file than the sources' (a logic_error says so
// before anything is written): a file rewritten in place is read from a copy
// first (see OpenedFile::MoveTo). Progress is reported
// with ProgressKind::Save and name: 0, each new whole percent, and 100 once
// everything is written; setting cancel there raises EOperationCancelled,
// leaving what was written so far for the caller to discard. Raises
// EMPDatavisor "Data position/length out of data bounds" for a range that
// is not all data, EReadError when a source cannot be read, and EWriteError
// "Stream write error (REASON)" when the output cannot be written.
void WritePieces(const PieceSnapshot& pieces, int64_t from, int64_t to, int fd, int64_t at, const std::string& name,
                 const ProgressEvent& onProgress);

// Writes bytes [from, to) of pieces to stream from its position on, leaving
// the position after them: a stream over a regular file through WritePieces,
// any other (memory, a pipe) through a copy by chunks (CopyWithProgress).
// Either way progress is reported with ProgressKind::Save and name, cancel
// raises EOperationCancelled, and a range that is not all data raises
// EMPDatavisor before anything is written.
void WritePiecesToStream(const PieceSnapshot& pieces, int64_t from, int64_t to, ByteStream& stream,
                         const std::string& name, const ProgressEvent& onProgress);

}  // namespace engine
