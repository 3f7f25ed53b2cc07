/*
 * Runs the memory dump from start to finish. It refreshes the SMBIOS reader so the dialog can
 * offer the table at its current address and length, and routes the dialog's errors to the
 * context. Once the dialog is accepted it fixes the dump path, then, inside the context's progress
 * runner, either copies the table bytes the reader already holds or reads the requested range, and
 * saves the result. A cancel returns silently and any other exception is shown. Successful table
 * dumps add the SMBIOS structure listing as notes.
 */
#include "sysdata/ui/MemoryDumpSequence.h"

#include "engine/core/EngineErrors.h"
#include "sysdata/core/PhysicalMemoryReader.h"
#include "sysdata/core/SmbiosReader.h"
#include "sysdata/ui/MemoryDumpDialog.h"

namespace sysdata {

std::optional<MemoryDumpResult> RunMemoryDump(PhysicalMemoryReader& memory, SmbiosReader& smbios,
                                              const DumpContext& context) {
  smbios.RefreshData();
  MemoryDumpDialog dialog(smbios.EntryPointFound(), smbios.TableAddress(), smbios.TableLength(), context.parent);
  // The lambda holds context by reference, which is sound because the dialog does not outlive this
  // call.
  dialog.showError = [&context](const QString& text) { context.Error(text); };
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const MemoryDumpRequest request = dialog.Request();
  const bool tableDump = request.region == MemoryRegion::SystemManagementBios;

  bool usedFallback = false;
  // The path is fixed before the work runs, so a missing fallback folder is already created even
  // if the dump then fails or is cancelled.
  const QString path = context.DumpPath(QString::fromStdString(request.fileName), usedFallback);
  try {
    context.Run([&](const engine::ProgressEvent& progress) {
      // The start address is set even for a table dump, where the table is then placed at offset 0
      // of the buffer.
      memory.SetStartAddress(request.start);
      if (tableDump) {
        // The table as the reader holds it, wherever it came from: the
        // kernel's copy has no physical address to read again.
        if (!smbios.TableRead()) {
          // An empty reader error would make an empty message, so a fixed text is used in its
          // place.
          throw engine::EMPDatavisor(smbios.TableError().empty() ? "The SMBIOS entry point names no structure table."
                                                                 : smbios.TableError());
        }
        const std::vector<uint8_t>& table = smbios.TableBytes();
        memory.AssignBuffer(table.data(), 0, table.size());
      } else {
        memory.SetMemorySize(request.size);
        if (!memory.RefreshData(progress)) throw engine::EMPDatavisor(memory.LastError());
      }
      memory.SaveDumpToFile(PathBytes(path), progress);
    });
  } catch (const engine::EOperationCancelled&) {
    return std::nullopt;  // the user's own choice needs no message
  } catch (const std::exception& e) {
    context.Error(QString::fromStdString(e.what()));
    return std::nullopt;
  }
  // The notice about the other folder comes only after a successful write.
  if (usedFallback) context.TellSavedElsewhere(path);
  MemoryDumpResult result{path, {}};
  // The table is checked again, so notes are added only when the reader still holds it.
  if (tableDump && smbios.TableRead()) {
    result.notes = QString::fromStdString(
        FormatSmbiosListing(smbios.SMBIOSVersion(), smbios.TableBytes().size(), smbios.Structures()));
  }
  return result;
}

}  // namespace sysdata
