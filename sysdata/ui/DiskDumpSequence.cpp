/*
 * Runs the Disk Dump dialog, then writes the chosen sectors to a dump file under the context's
 * progress display. It returns the file's path, or nothing when the user cancels or the dump
 * fails.
 */
#include "sysdata/ui/DiskDumpSequence.h"

#include "engine/core/EngineErrors.h"
#include "sysdata/core/DiskCatalog.h"
#include "sysdata/ui/DiskDumpDialog.h"

namespace sysdata {

std::optional<QString> RunDiskDump(DiskCatalog& catalog, const DumpContext& context) {
  DiskDumpDialog dialog(catalog, context.parent);
  dialog.showError = [&context](const QString& text) { context.Error(text); };
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const DiskDumpRequest request = dialog.Request();

  bool usedFallback = false;
  // When DumpPath sets usedFallback, the user is told that the file went elsewhere, but only after
  // the dump succeeds.
  const QString path = context.DumpPath(QString::fromStdString(request.fileName), usedFallback);
  try {
    context.Run([&](const engine::ProgressEvent& progress) {
      catalog.DumpSectors(request.device, request.startSector, request.sectorCount, PathBytes(path), progress);
    });
  } catch (const engine::EOperationCancelled&) {
    return std::nullopt;  // the user's own choice needs no message
  } catch (const std::exception& e) {
    context.Error(QString::fromStdString(e.what()));
    return std::nullopt;
  }
  if (usedFallback) context.TellSavedElsewhere(path);
  return path;
}

}  // namespace sysdata
