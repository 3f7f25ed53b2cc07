#pragma once

#include <cstdint>

namespace engine {

// [from, end) moves right by one nibble: a zero nibble enters at from and the
// last low nibble falls off.
void ShiftRightByNibble(uint8_t* data, int64_t from, int64_t end);
// [from, end) moves left by one nibble: the high nibble at from falls off and
// a zero nibble enters at the end.
void ShiftLeftByNibble(uint8_t* data, int64_t from, int64_t end);

}  // namespace engine
