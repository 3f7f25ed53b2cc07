/*
 * Multiplies the page count by the page size and divides by 1024, giving 0 when either query
 * fails.
 */
#include "shell/core/SystemSummary.h"

#include <unistd.h>

namespace shell {

uint64_t PhysicalMemoryKB() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize) / 1024;
}

}  // namespace shell
