#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/CopyWithProgress.h"
#include "engine/core/PieceSnapshot.h"

namespace engine {

// Whole sectors of a device, as a byte range [start, end): start is a
// multiple of the sector size, and so is end unless it is the device's end.
struct SectorRun {
  int64_t start = 0;
  int64_t end = 0;
  bool operator==(const SectorRun&) const = default;
};

// Where a document of a device differs from what the device holds: every
// piece that does not read the device (open as deviceFd) at its own
// position, widened to whole sectors and cut at the device's end
// (deviceSize); runs that meet are joined.
std::vector<SectorRun> ChangedSectors(const PieceTree& pieces, int deviceFd, int64_t deviceSize, int64_t sectorSize);

// How many bytes the runs span, and how many sectors (a short last one counts).
int64_t RunBytes(const std::vector<SectorRun>& runs);
int64_t RunSectors(const std::vector<SectorRun>& runs, int64_t sectorSize);

// Writes the runs of pieces onto the device open for writing as fd, whole
// sectors at a time, and flushes it to the medium (fsync). The runs' new
// bytes are gathered into an unnamed temporary file first: a piece may read
// the device where an earlier run is about to write. Progress is reported as
// ProgressKind::Save with name; cancel raises EOperationCancelled, leaving
// the runs written so far. A write that fails raises EWriteError "Cannot
// write sector N of NAME.\n(REASON.)".
void WriteSectors(const PieceSnapshot& pieces, const std::vector<SectorRun>& runs, int fd, const std::string& name,
                  int64_t sectorSize, const ProgressEvent& onProgress);

// Writes what the device (open as deviceFd) holds now in the runs into a new
// file of the device's size, each run at its own offset and holes between:
// the old sectors, to be put back by hand should the new ones be wrong. The
// file is written as every save is (AtomicFileWriter), so an existing target
// that is not a regular file is refused. Raises EFCreateError when the file
// cannot be made, EReadError when the device cannot be read, EWriteError when
// the file cannot be written.
void SaveSectors(int deviceFd, const std::string& deviceName, int64_t deviceSize, const std::vector<SectorRun>& runs,
                 const std::string& file);

}  // namespace engine
