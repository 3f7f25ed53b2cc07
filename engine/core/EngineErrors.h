#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace engine {

// The control's own failures (bounds, cancel, backup problems).
class EMPDatavisor : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file could not be opened for reading, or may not be overwritten.
class EFOpenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file could not be created or put in place.
class EFCreateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file cannot be replaced safely because its folder cannot be written (no
// temporary file can be made beside it), yet the file itself can be written:
// DocumentBuffer::SaveToFileInPlace can still save it, without a backup.
// The message is that of any other failure to create the file.
class EFolderNotWritable : public EFCreateError {
 public:
  using EFCreateError::EFCreateError;
};

// The user stopped a long operation: raised by every cancel, caught by type.
class EOperationCancelled : public EMPDatavisor {
 public:
  EOperationCancelled();
};

// A stream delivered fewer bytes than asked for.
class EReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A stream took fewer bytes than given.
class EWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Replaces each "%s" of pattern, in order, by the next argument.
std::string FormatMessage(const std::string& pattern, std::initializer_list<std::string> args);

// The operating system's text for an error number ("No such file or directory").
std::string SystemErrorText(int errorNumber);

// Raises EFOpenError "Cannot open NAME.\n(REASON.)".
[[noreturn]] void ThrowOpenError(const std::string& name, const std::string& reason);

// Error text for data that does not fit the 32-bit signed positions of a document.
std::string TooLargeText(int64_t size);

inline constexpr const char* kOutOfBoundsMessage = "Data position/length out of data bounds";
inline constexpr const char* kCancelledMessage = "Operation Cancelled";

}  // namespace engine
