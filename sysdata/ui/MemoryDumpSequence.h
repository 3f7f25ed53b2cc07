#pragma once

#include <QString>
#include <optional>

#include "sysdata/ui/DumpContext.h"

namespace sysdata {

class PhysicalMemoryReader;
class SmbiosReader;

struct MemoryDumpResult {
  QString path;   // the dump file written, to be opened as a document
  QString notes;  // for the new document's notepad: the SMBIOS structure list; empty for other dumps
};

// "Memory...": refreshes the SMBIOS reader, asks which memory to dump, reads
// it with progress and Cancel, and writes the dump file the safe way.
// Returns the file to open, or nothing when the dialog was cancelled, the
// read was cancelled, or something failed; failures have been shown with
// their reasons, and then no file was written.
std::optional<MemoryDumpResult> RunMemoryDump(PhysicalMemoryReader& memory, SmbiosReader& smbios,
                                              const DumpContext& context);

}  // namespace sysdata
