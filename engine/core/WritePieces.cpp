#include "engine/core/WritePieces.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <span>
#include <stdexcept>

#include "engine/core/DocumentByteStream.h"
#include "engine/core/EngineErrors.h"
#include "engine/core/FileStream.h"
#include "engine/core/LargeBuffer.h"
#include "engine/core/WriteTarget.h"

namespace engine {

namespace {

// The most copied between two looks at progress and cancel.
constexpr int64_t kStep = int64_t{16} << 20;
// Buffer for gathering small pieces and for copies the kernel will not make.
constexpr size_t kBufferSize = size_t{4} << 20;
// File pieces at least this long are copied inside the kernel, hole by hole;
// shorter ones are gathered.
constexpr int64_t kKernelCopyMin = int64_t{1} << 20;

[[noreturn]] void ThrowWriteError(int error) {
  throw EWriteError("Stream write error (" + SystemErrorText(error) + ")");
}

// Reports 0, each new whole percent of the bytes done, and 100 at the end.
class Meter {
 public:
  Meter(const ProgressEvent& onProgress, const std::string& name, int64_t total)
      : onProgress_(onProgress), name_(name), total_(total) {}

  void Start() { Report(0); }
  void Advance(int64_t bytes) {
    done_ += bytes;
    const auto percent = static_cast<int>(done_ * 100 / std::max<int64_t>(total_, 1));
    if (percent > last_ && percent < 100) Report(percent);
  }
  void Finish() { Report(100); }

 private:
  void Report(int percent) {
    last_ = percent;
    if (!onProgress_) return;
    bool cancel = false;
    onProgress_(ProgressKind::Save, name_, percent, cancel);
    if (cancel) throw EOperationCancelled();
  }

  const ProgressEvent& onProgress_;
  const std::string& name_;
  int64_t total_;
  int64_t done_ = 0;
  int last_ = -1;
};

// The output file from a position on, written strictly forward.
class Output {
 public:
  Output(int fd, int64_t at) : fd_(fd), pos_(at) {
    if (at == kAtCurrentOffset) {
      pos_ = ::lseek(fd, 0, SEEK_CUR);
      if (pos_ < 0) ThrowWriteError(errno);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) ThrowWriteError(errno);
    regular_ = S_ISREG(st.st_mode);
    // Past the end of a regular file nothing needs writing to read as zeros.
    zeroFrom_ = regular_ ? st.st_size : std::numeric_limits<int64_t>::max();
  }

  // Free space of the gathering buffer (at least one byte); fill, then Commit.
  std::span<uint8_t> Room() {
    if (buffer_.empty()) buffer_ = LargeBuffer(kBufferSize);
    if (filled_ == buffer_.size()) Flush();
    return {buffer_.data() + filled_, buffer_.size() - filled_};
  }
  void Commit(size_t count) { filled_ += count; }

  void Write(std::span<const uint8_t> bytes) {
    Flush();
    WriteAt(bytes, pos_);
    pos_ += static_cast<int64_t>(bytes.size());
  }

  // Copies count bytes of the file open as in, from inPos on.
  void Copy(int in, int64_t inPos, int64_t count, const std::string& sourceName) {
    Flush();
    while (count > 0 && inKernel_) {
      loff_t inOff = inPos;
      loff_t outOff = pos_;
      const ssize_t n = ::copy_file_range(in, &inOff, fd_, &outOff, static_cast<size_t>(count), 0);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
        inKernel_ = false;
        break;
      }
      if (n < 0) ThrowWriteError(errno);
      if (n == 0) ThrowSourceReadError(sourceName, inPos, kSourceShrankReason);
      inPos += n;
      pos_ += n;
      count -= n;
    }
    while (count > 0) {
      const std::span<uint8_t> room = Room();
      const size_t take = std::min(room.size(), static_cast<size_t>(count));
      for (size_t got = 0; got < take;) {
        const ssize_t n = ::pread(in, room.data() + got, take - got, inPos + static_cast<int64_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ThrowSourceReadError(sourceName, inPos + static_cast<int64_t>(got), SystemErrorText(errno));
        if (n == 0) ThrowSourceReadError(sourceName, inPos + static_cast<int64_t>(got), kSourceShrankReason);
        got += static_cast<size_t>(n);
      }
      Commit(take);
      Flush();
      inPos += static_cast<int64_t>(take);
      count -= static_cast<int64_t>(take);
    }
  }

  // count zero bytes that need not be written where the output reads as
  // zeros already; over old bytes they become a hole where the file system
  // can make one.
  void Skip(int64_t count) {
    Flush();
    const int64_t end = pos_ + count;
    if (pos_ < zeroFrom_) {
      const int64_t over = std::min(end, zeroFrom_) - pos_;
      if (!regular_ || ::fallocate(fd_, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, pos_, over) != 0) {
        WriteZeros(pos_, over);
      }
    }
    pos_ = end;
  }

  // Writes what is gathered, makes a trailing hole part of the file, and
  // moves the file offset past the bytes when they went to the current one.
  void Finish(bool atCurrentOffset) {
    Flush();
    if (regular_ && pos_ > zeroFrom_) {
      struct stat st {};
      if (::fstat(fd_, &st) != 0) ThrowWriteError(errno);
      if (st.st_size < pos_ && ::ftruncate(fd_, pos_) != 0) ThrowWriteError(errno);
    }
    if (atCurrentOffset && ::lseek(fd_, pos_, SEEK_SET) < 0) ThrowWriteError(errno);
  }

 private:
  void Flush() {
    if (filled_ == 0) return;
    WriteAt({buffer_.data(), filled_}, pos_);
    pos_ += static_cast<int64_t>(filled_);
    filled_ = 0;
  }

  void WriteAt(std::span<const uint8_t> bytes, int64_t at) {
    for (size_t done = 0; done < bytes.size();) {
      const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, at + static_cast<int64_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) ThrowWriteError(n < 0 ? errno : EIO);
      done += static_cast<size_t>(n);
    }
  }

  void WriteZeros(int64_t at, int64_t count) {
    if (zeros_.empty()) zeros_ = LargeBuffer(kBufferSize);
    for (int64_t done = 0; done < count;) {
      const int64_t n = std::min<int64_t>(count - done, static_cast<int64_t>(zeros_.size()));
      WriteAt({zeros_.data(), static_cast<size_t>(n)}, at + done);
      done += n;
    }
  }

  int fd_;
  int64_t pos_;  // where the gathered bytes go
  bool regular_ = false;
  int64_t zeroFrom_ = 0;
  bool inKernel_ = true;
  LargeBuffer buffer_;
  size_t filled_ = 0;
  LargeBuffer zeros_;  // never written: reading it maps no memory
};

// Raises the read error for a source that has become shorter than end.
void CheckNotShorter(int in, int64_t end, const std::string& name) {
  struct stat st {};
  if (::fstat(in, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= end) return;
  ThrowSourceReadError(name, std::min<int64_t>(st.st_size, end), kSourceShrankReason);
}

// A file piece: its data copied in the kernel, its holes skipped.
void CopyFilePiece(Output& out, Meter& meter, int in, int64_t offset, int64_t length, const std::string& name) {
  const int64_t end = offset + length;
  for (int64_t pos = offset; pos < end;) {
    int64_t data = ::lseek(in, pos, SEEK_DATA);
    if (data < 0 && errno == ENXIO) {  // only holes from pos on
      CheckNotShorter(in, end, name);
      data = end;
    } else if (data < 0) {  // holes cannot be found: all is data
      data = pos;
    }
    data = std::min(data, end);
    if (data > pos) {
      out.Skip(data - pos);
      meter.Advance(data - pos);
      pos = data;
      continue;
    }
    int64_t hole = ::lseek(in, pos, SEEK_HOLE);
    hole = hole > pos ? std::min(hole, end) : end;
    while (pos < hole) {
      const int64_t n = std::min(kStep, hole - pos);
      out.Copy(in, pos, n, name);
      meter.Advance(n);
      pos += n;
    }
  }
}

// Overwriting a file while reading it would read bytes already replaced.
void CheckNotASource(const PieceSnapshot& pieces, int fd) {
  const FileIdentity out = IdentityOf(fd);
  if (!out.known || !pieces.Sources()) return;
  for (const auto& source : *pieces.Sources()) {
    const int in = source ? source->Descriptor() : -1;
    if (in >= 0 && IdentityOf(in) == out) {
      throw std::logic_error("WritePieces: the output is the file " + source->Name() + " that the pieces read");
    }
  }
}

// Any other piece: in-memory bytes written from where they are, the rest
// read into the gathering buffer.
void WritePiece(Output& out, Meter& meter, const Piece& piece) {
  for (int64_t pos = piece.offset, end = piece.offset + piece.length; pos < end;) {
    const std::span<const uint8_t> view = piece.source->View(pos, end - pos);
    int64_t n = 0;
    if (view.size() >= kBufferSize) {
      n = std::min<int64_t>(static_cast<int64_t>(view.size()), kStep);
      out.Write(view.first(static_cast<size_t>(n)));
    } else {
      const std::span<uint8_t> room = out.Room();
      n = std::min<int64_t>(static_cast<int64_t>(room.size()), end - pos);
      if (view.empty()) {
        piece.source->ReadAt(pos, room.first(static_cast<size_t>(n)));
      } else {
        n = std::min<int64_t>(n, static_cast<int64_t>(view.size()));
        std::memcpy(room.data(), view.data(), static_cast<size_t>(n));
      }
      out.Commit(static_cast<size_t>(n));
    }
    meter.Advance(n);
    pos += n;
  }
}

}  // namespace

void WritePieces(const PieceSnapshot& pieces, int64_t from, int64_t to, int fd, int64_t at, const std::string& name,
                 const ProgressEvent& onProgress) {
  if (from < 0 || to < from || to > pieces.Size() || at < kAtCurrentOffset) throw EMPDatavisor(kOutOfBoundsMessage);
  CheckNotASource(pieces, fd);
  Output out(fd, at);
  Meter meter(onProgress, name, to - from);
  meter.Start();
  pieces.Pieces().ForEachPiece(from, to, [&](const Piece& piece, int64_t) {
    const int in = piece.source->Descriptor();
    if (in >= 0 && piece.length >= kKernelCopyMin) {
      CopyFilePiece(out, meter, in, piece.offset, piece.length, piece.source->Name());
    } else {
      WritePiece(out, meter, piece);
    }
    return true;
  });
  out.Finish(at == kAtCurrentOffset);
  meter.Finish();
}

void WritePiecesToStream(const PieceSnapshot& pieces, int64_t from, int64_t to, ByteStream& stream,
                         const std::string& name, const ProgressEvent& onProgress) {
  if (from < 0 || to < from || to > pieces.Size()) throw EMPDatavisor(kOutOfBoundsMessage);
  if (auto* file = dynamic_cast<FileStream*>(&stream)) {
    struct stat st {};
    if (::fstat(file->Handle(), &st) == 0 && S_ISREG(st.st_mode)) {
      WritePieces(pieces, from, to, file->Handle(), kAtCurrentOffset, name, onProgress);
      return;
    }
  }
  DocumentByteStream source(pieces);
  source.SetPosition(from);
  CopyWithProgress(source, stream, to - from, ProgressKind::Save, name, onProgress);
}

}  // namespace engine
