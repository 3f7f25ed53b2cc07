#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace sysdata {

// A read from a data source failed. The message names the source and says
// why; error() keeps the errno for callers that explain it further.
class ESourceError : public std::runtime_error {
 public:
  ESourceError(const std::string& message, int error) : std::runtime_error(message), error_(error) {}
  int error() const { return error_; }

 private:
  int error_;
};

// The one way the system-data readers get at bytes: physical memory, firmware
// tables and disks are all read at an offset, so tests hand them image files
// or bytes in memory instead of the machine's own devices.
class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // Reads up to count bytes at offset; returns how many were read, fewer
  // only where the source ends. Raises ESourceError.
  virtual size_t ReadAt(uint64_t offset, void* buffer, size_t count) = 0;
  // The source as error texts name it ("/dev/sda").
  virtual const std::string& Name() const = 0;
};

// Opens a source when a reader needs it, so that nothing stays open between
// reads; raises ESourceError when it cannot be opened.
using SourceOpener = std::function<std::unique_ptr<ByteSource>()>;

}  // namespace sysdata
