#pragma once

#include <cstdint>
#include <limits>

namespace engine {

// Documents are pieces of files and of typed bytes, addressed by 64-bit
// positions: only those positions bound their size. Sizes are still checked
// against it so that no sum of positions overflows.
inline constexpr int64_t kMaxDocumentSize = std::numeric_limits<int64_t>::max();

// What is read whole into one block of memory (pipes, kernel files, files
// pasted or dropped, the undo records): a limit of memory, not of documents.
inline constexpr int64_t kMaxMemoryBlock = 0x7FFFFFFF;

}  // namespace engine
