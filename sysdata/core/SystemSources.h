#pragma once

#include <string>

namespace sysdata {

// Where the system-data readers find the machine. Each is a setting, so that
// tests point them at image files and a made-up sysfs tree.
struct SystemSources {
  std::string memory = "/dev/mem";                          // physical memory, read at the physical address
  std::string firmwareTables = "/sys/firmware/dmi/tables";  // smbios_entry_point and DMI
  std::string sysfs = "/sys";                               // block devices under block/
  std::string devices = "/dev";                             // device nodes named as in block/
};

}  // namespace sysdata
