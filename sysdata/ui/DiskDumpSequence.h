#pragma once

#include <QString>
#include <optional>

#include "sysdata/ui/DumpContext.h"

namespace sysdata {

class DiskCatalog;

// "Disk...": lists the disks, asks for a device and sectors, reads them with
// progress and Cancel straight into a new dump file (temporary file, then
// rename). Returns the file to open, or nothing when cancelled or failed;
// a failure has been shown with its reason and leaves no file, and an older
// file of the same name is neither replaced nor opened.
std::optional<QString> RunDiskDump(DiskCatalog& catalog, const DumpContext& context);

}  // namespace sysdata
