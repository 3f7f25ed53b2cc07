#pragma once

#include <cstdint>

namespace engine {

// Validation of the layout properties; each check raises EMPDatavisor with
// the property's message and changes nothing.
void CheckBytesPerRow(int value, bool unicodeChars);
void CheckBytesPerColumn(int value, bool unicodeChars);
void CheckBytesPerUnit(int value, bool unicodeChars);
void CheckRulerBytesPerUnit(int value);
// Unicode mode needs even rows, columns and data size.
void CheckUnicodeMode(int bytesPerRow, int bytesPerColumn, int64_t dataSize);

bool IsValidUnit(int64_t value);
[[noreturn]] void ThrowInvalidUnit(int64_t value);

}  // namespace engine
