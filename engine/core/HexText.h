#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// Bytes typed as hex digits. Every character that is not a hex digit is
// skipped, so separators need not be consistent ("12 34ab" gives 12 34 AB);
// digits pair up high nibble first and a final unpaired digit is dropped.
// With swapNibbles each byte's nibbles are exchanged, so that hex is typed
// as the grid shows it under SwapNibbles.
std::vector<uint8_t> HexTextToBytes(std::string_view text, bool swapNibbles);

}  // namespace engine
