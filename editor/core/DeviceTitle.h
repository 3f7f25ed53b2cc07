#pragma once

#include <cstdint>
#include <string>

namespace editor {

// A size in the largest binary unit that keeps it at 1 or more, with one
// decimal where it is not whole: "512 B", "64 KiB", "1.5 GiB".
std::string SizeText(int64_t bytes);

// How a disk document names itself: in the caption ("sdb1 (Disk, 14.9 GiB)")
// and in the status bar ("/dev/sdb1: Disk, 14.9 GiB, 512-byte sectors", with
// ", 3 unreadable" once sectors were found that cannot be read).
std::string DeviceCaption(const std::string& name, int64_t size);
std::string DeviceStatusText(const std::string& path, int64_t size, int64_t sectorSize, int64_t unreadable = 0);

}  // namespace editor
