/*
 * Finds the sectors of a device where the document differs from the disk, and writes them back
 * through an unnamed staging file. It can also copy what the device now holds in those sectors
 * into a file. ChangedSectors yields the runs, and RunBytes and RunSectors measure them.
 * WriteSectors and SaveSectors walk the runs in one-megabyte blocks, with pread and pwrite loops
 * that retry on EINTR.
 */
#include "engine/core/SectorWrites.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "engine/core/AtomicFileWriter.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/FileStream.h"
#include "engine/core/ScopedDescriptor.h"
#include "engine/core/WritePieces.h"

namespace engine {

namespace {

constexpr int64_t kBlock = int64_t{1} << 20;

// An unnamed file in $TMPDIR (or /tmp), gone once closed.
int StagingFile() {
  const char* tmp = std::getenv("TMPDIR");
  const std::string folder = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
  // O_TMPFILE gives a file with no name. Where that open fails, a named file is made and unlinked
  // at once, which leaves it nameless as well.
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) {
    std::string name = folder + "/datavis-sectors-XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(name.c_str());
  }
  if (fd < 0) {
    throw EFCreateError(
        FormatMessage("Cannot create a temporary file in %s.\n(%s.)", {folder, SystemErrorText(errno)}));
  }
  return fd;
}

void Report(const ProgressEvent& onProgress, const std::string& name, int percent) {
  if (!onProgress) return;
  bool cancel = false;
  onProgress(ProgressKind::Save, name, percent, cancel);
  if (cancel) throw EOperationCancelled();
}

// Reads count bytes at pos, all of them.
void ReadFully(int fd, uint8_t* out, int64_t count, int64_t pos, const std::string& name) {
  for (int64_t done = 0; done < count;) {
    const ssize_t n = ::pread(fd, out + done, static_cast<size_t>(count - done), pos + done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      throw EReadError(FormatMessage(
          "Cannot read %s at offset %s.\n(%s.)",
          {name, std::to_string(pos + done), n == 0 ? std::string(kSourceShrankReason) : SystemErrorText(errno)}));
    }
    done += n;
  }
}

}  // namespace

std::vector<SectorRun> ChangedSectors(const PieceTree& pieces, int deviceFd, int64_t deviceSize, int64_t sectorSize) {
  std::vector<SectorRun> runs;
  pieces.ForEachPiece(0, pieces.Size(), [&](const Piece& piece, int64_t position) {
    // A piece that reads the device at its own offset holds the device's bytes and is skipped.
    // Returning true continues the walk.
    if (piece.source->Descriptor() == deviceFd && piece.offset == position) return true;
    const int64_t start = position / sectorSize * sectorSize;
    // With 512-byte sectors, a piece of 100 bytes at 700 widens to 512-1024. The cap at deviceSize
    // keeps a short last sector within the device.
    const int64_t end = std::min(deviceSize, (position + piece.length + sectorSize - 1) / sectorSize * sectorSize);
    // A run is joined only with the last one, when it starts at or before that run's end, so runs
    // that merely touch are joined too.
    if (!runs.empty() && start <= runs.back().end) {
      runs.back().end = std::max(runs.back().end, end);
    } else {
      runs.push_back({start, end});
    }
    return true;
  });
  return runs;
}

int64_t RunBytes(const std::vector<SectorRun>& runs) {
  int64_t total = 0;
  for (const SectorRun& run : runs) total += run.end - run.start;
  return total;
}

int64_t RunSectors(const std::vector<SectorRun>& runs, int64_t sectorSize) {
  int64_t total = 0;
  // A short run counts as a whole sector: 1100 bytes at 512 bytes per sector are 3 sectors.
  for (const SectorRun& run : runs) total += (run.end - run.start + sectorSize - 1) / sectorSize;
  return total;
}

void WriteSectors(const PieceSnapshot& pieces, const std::vector<SectorRun>& runs, int fd, const std::string& name,
                  int64_t sectorSize, const ProgressEvent& onProgress) {
  const int64_t total = RunBytes(runs);
  // The descriptor closes when the function returns or throws, and the unnamed staging file goes
  // with it.
  const ScopedDescriptor staging(StagingFile());
  // The first half of the progress gathers, the second writes.
  int64_t gathered = 0;
  for (const SectorRun& run : runs) {
    const int64_t before = gathered;
    // Each run is appended at offset gathered, so the runs lie back to back in the same order the
    // second loop reads them.
    WritePieces(pieces, run.start, run.end, staging.get(), gathered, name,
                [&](ProgressKind, const std::string&, int percent, bool& cancel) {
                  if (!onProgress || total == 0) return;
                  // Maps the run's percent onto the first half. With total 4000, a run of 1000
                  // after 2000 bytes at 50 percent gives 2500, reported as 31.
                  const int64_t done = before + (run.end - run.start) * percent / 100;
                  onProgress(ProgressKind::Save, name, static_cast<int>(done * 50 / total), cancel);
                });
    gathered += run.end - run.start;
  }

  std::vector<uint8_t> block(static_cast<size_t>(kBlock));
  int64_t written = 0;
  int64_t from = 0;  // in the staging file
  for (const SectorRun& run : runs) {
    for (int64_t pos = run.start; pos < run.end;) {
      const int64_t count = std::min(kBlock, run.end - pos);
      // from advances by the same counts the gathering wrote, so each block read back belongs at
      // pos on the device.
      ReadFully(staging.get(), block.data(), count, from, name);
      for (int64_t done = 0; done < count;) {
        const ssize_t n = ::pwrite(fd, block.data() + done, static_cast<size_t>(count - done), pos + done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
          const std::string reason = n == 0 ? "The device took no more bytes" : SystemErrorText(errno);
          throw EWriteError(FormatMessage("Cannot write sector %s of %s.\n(%s.)",
                                          {std::to_string((pos + done) / sectorSize), name, reason}));
        }
        done += n;
      }
      pos += count;
      from += count;
      written += count;
      Report(onProgress, name, static_cast<int>(50 + written * 50 / std::max<int64_t>(total, 1)));
    }
  }
  // Written sectors may still sit in caches, and fsync has the device hold them before the
  // function returns.
  if (::fsync(fd) != 0) {
    throw EWriteError(FormatMessage("Cannot write %s.\n(%s.)", {name, SystemErrorText(errno)}));
  }
}

void SaveSectors(int deviceFd, const std::string& deviceName, int64_t deviceSize, const std::vector<SectorRun>& runs,
                 const std::string& file) {
  // Written as every save is: beside the target, then renamed over it, and
  // never over a device or someone else's link.
  AtomicFileWriter writer(file);
  // The raw handle lets pwrite place each run at its device offset, leaving holes between runs.
  const int out = dynamic_cast<FileStream&>(writer.Stream()).Handle();
  std::vector<uint8_t> block(static_cast<size_t>(kBlock));
  for (const SectorRun& run : runs) {
    for (int64_t pos = run.start; pos < run.end;) {
      const int64_t count = std::min(kBlock, run.end - pos);
      // Reads the descriptor directly, not the document, so these are the device's bytes rather
      // than the edited ones.
      ReadFully(deviceFd, block.data(), count, pos, deviceName);
      for (int64_t done = 0; done < count;) {
        const ssize_t n = ::pwrite(out, block.data() + done, static_cast<size_t>(count - done), pos + done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw EWriteError(FormatMessage("Cannot write %s.\n(%s.)", {file, SystemErrorText(errno)}));
        done += n;
      }
      pos += count;
    }
  }
  // Sets the file to the device's size, so a gap after the last run is a hole and all offsets
  // match the device.
  if (::ftruncate(out, deviceSize) != 0) {
    throw EWriteError(FormatMessage("Cannot write %s.\n(%s.)", {file, SystemErrorText(errno)}));
  }
  writer.Flush();
  writer.Commit();
}

}  // namespace engine
