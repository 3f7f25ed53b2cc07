/*
 * Range checks for the layout settings. Each one raises EMPDatavisor with a fixed message and
 * changes nothing, so callers can check a value before they assign it.
 */
#include "engine/core/LayoutRules.h"

#include <string>

#include "engine/core/EngineErrors.h"

namespace engine {

bool IsValidUnit(int64_t value) { return value == 1 || value == 2 || value == 4 || value == 8; }

void ThrowInvalidUnit(int64_t value) {
  throw EMPDatavisor("Invalid bytes per unit value " + std::to_string(value) + ", allowed: 1,2,4,8");
}

void CheckBytesPerRow(int value, bool unicodeChars) {
  // Rows take 1 to 256 bytes. With unicodeChars, odd counts are refused as well: 3 passes alone
  // but fails in unicode mode.
  if (value < 1 || value > 256 || (unicodeChars && value % 2 != 0)) {
    throw EMPDatavisor("Invalid bytes per line argument");
  }
}

void CheckBytesPerColumn(int value, bool unicodeChars) {
  if (value < 1 || value > 256 || (unicodeChars && value % 2 != 0)) {
    throw EMPDatavisor("Invalid bytes per column argument");
  }
}

void CheckBytesPerUnit(int value, bool unicodeChars) {
  // The unicode rule is checked first, so 4 in unicode mode gets the unicode message rather than
  // the list of allowed units.
  if (unicodeChars && value != 2) throw EMPDatavisor("BytesPerUnit must be set to 2 in unicode mode");
  if (!IsValidUnit(value)) ThrowInvalidUnit(value);
}

void CheckRulerBytesPerUnit(int value) {
  // -1 is accepted alongside 1, 2, 4 and 8.
  if (value != -1 && !IsValidUnit(value)) {
    throw EMPDatavisor("Invalid ruler bytes per unit value " + std::to_string(value) + ", allowed: -1,1,2,4,8");
  }
}

void CheckUnicodeMode(int bytesPerRow, int bytesPerColumn, int64_t dataSize) {
  if (bytesPerRow % 2 != 0) throw EMPDatavisor("Invalid bytes per line argument");
  if (bytesPerColumn % 2 != 0) throw EMPDatavisor("Invalid bytes per column argument");
  // The data size must be even too, so a 7-byte document fails even with even row and column
  // counts.
  if (dataSize % 2 != 0) throw EMPDatavisor("Cannot use unicode mode with odd-sized files");
}

}  // namespace engine
