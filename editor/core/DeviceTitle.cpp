/*
 * Builds the size, caption and status texts of a disk document; the caption and status text both
 * write the size through SizeText.
 */
#include "editor/core/DeviceTitle.h"

#include <cstdio>

namespace editor {

std::string SizeText(int64_t bytes) {
  static constexpr const char* kUnits[] = {"B", "KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
  int unit = 0;
  double value = static_cast<double>(bytes);
  // Divides by 1024 until the value is below 1024 or the unit is EiB, the last one: 1536 becomes
  // 1.5 KiB.
  while (value >= 1024 && unit < 6) {
    value /= 1024;
    ++unit;
  }
  char text[32];
  // Whole values print without a decimal, so 65536 gives "64 KiB"; plain bytes are always
  // integers.
  if (unit == 0 || value == static_cast<double>(static_cast<int64_t>(value))) {
    std::snprintf(text, sizeof text, "%lld %s", static_cast<long long>(value), kUnits[unit]);
  } else {
    std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
  }
  return text;
}

std::string DeviceCaption(const std::string& name, int64_t size) { return name + " (Disk, " + SizeText(size) + ")"; }

std::string DeviceStatusText(const std::string& path, int64_t size, int64_t sectorSize, int64_t unreadable) {
  std::string text = path + ": Disk, " + SizeText(size) + ", " + std::to_string(sectorSize) + "-byte sectors";
  // With no unreadable sectors the suffix is left off.
  if (unreadable > 0) text += ", " + std::to_string(unreadable) + " unreadable";
  return text;
}

}  // namespace editor
