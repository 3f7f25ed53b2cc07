#pragma once

#include <cstdint>

namespace engine {

// The most bytes a document holds while its store is one block of memory
// addressed by 32-bit positions: the one place this limit is set.
inline constexpr int64_t kMaxDocumentSize = 0x7FFFFFFF;

}  // namespace engine
