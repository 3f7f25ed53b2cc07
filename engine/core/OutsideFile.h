#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FileKind.h"

namespace engine {

// Files larger than this are read only when the user agrees: a whole file
// goes into memory, and a name from a pasted list may lead anywhere.
inline constexpr int64_t kAskBeforeReadingAbove = int64_t{256} << 20;

// Asked with a file's name and size before a file above the limit is read;
// true reads it.
using LargeFileDecision = std::function<bool(const std::string& name, int64_t size)>;

// What name is when it is not a regular file ("a FIFO"); empty for a regular
// file and for a name that leads nowhere.
std::string NonRegularFileKind(const std::string& name);

// Raises EFOpenError "Cannot open NAME.\n(It is a FIFO, not a regular file.)"
// when name leads to something else than a regular file; a missing name passes.
void CheckRegularFile(const std::string& name);
// The same, letting block devices (disks, partitions) pass too: they open as documents.
void CheckFileOrDisk(const std::string& name);

// The whole content of one file named from outside the document (a pasted or
// dropped file list, Insert File, Append File, the notepad). Only a regular
// file is read: the file is opened without waiting (a FIFO with no writer
// would stall the program) and without becoming the controlling terminal,
// and what the opened descriptor is decides. Above askAbove, askLarge decides
// (nullopt when it declined; without one such a file is refused). Raises EFOpenError "Cannot open NAME.\n(REASON.)"
// for a name that cannot be read, names something else than a regular file
// ("It is a FIFO, not a regular file"), or is larger than a document holds.
std::optional<std::vector<uint8_t>> ReadOutsideFile(const std::string& name, const LargeFileDecision& askLarge,
                                                    int64_t askAbove = kAskBeforeReadingAbove);

}  // namespace engine
