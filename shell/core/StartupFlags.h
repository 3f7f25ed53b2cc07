#pragma once

#include <string>

namespace shell {

// What the dump commands can reach on this machine; computed once at start-up.
struct StartupFlags {
  bool diskDumpAvailable = false;    // block devices can be listed
  bool memoryDumpAvailable = false;  // a physical-memory source exists
};

StartupFlags DetectStartupFlags(const std::string& blockDeviceFolder = "/sys/block",
                                const std::string& memorySource = "/dev/mem");

}  // namespace shell
