/*
 * Supplies the defaults behind a DumpContext's optional hooks. Run runs the work directly when no
 * progress runner is set, and Error and Information fall back to message boxes over parent.
 * DumpPath turns the folder settings into byte paths for ChooseDumpFolder, which reports through
 * usedFallback whether the fallback folder was chosen. TellSavedElsewhere relies on that same
 * default folder to tell the user where the file went.
 */
#include "sysdata/ui/DumpContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <cstring>

#include "engine/core/EngineErrors.h"
#include "sysdata/core/DumpFolder.h"

namespace sysdata {

void DumpContext::Run(const std::function<void(const engine::ProgressEvent&)>& work) const {
  if (withProgress) {
    withProgress(work);
  } else {
    // Without a runner, the work gets a default-constructed progress hook and no dialog, so there
    // is no Cancel either.
    work(engine::ProgressEvent{});
  }
}

void ShowDumpError(QWidget* parent, const std::function<void(const QString&)>& showError, const QString& text) {
  if (showError) {
    showError(text);
  } else {
    QMessageBox::critical(parent, QStringLiteral("Error"), text, QMessageBox::Ok);
  }
}

void DumpContext::Error(const QString& text) const { ShowDumpError(parent, showError, text); }

void DumpContext::Information(const QString& text) const {
  if (showInformation) {
    showInformation(text);
  } else {
    QMessageBox::information(parent, QStringLiteral("Information"), text, QMessageBox::Ok);
  }
}

QString DumpContext::DumpPath(const QString& fileName, bool& usedFallback) const {
  const QString preferred = folder.isEmpty() ? QDir::currentPath() : folder;
  const QString fallback =
      fallbackFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : fallbackFolder;
  // The core works on file-name bytes, so the choice goes out encoded and comes back through
  // decodeName, and non-ASCII folder names survive the round trip.
  const std::string chosen = ChooseDumpFolder(PathBytes(preferred), PathBytes(fallback), usedFallback);
  // Only the fallback folder is created here; the preferred folder is used as given.
  if (usedFallback) QDir().mkpath(fallback);
  return QDir(QFile::decodeName(QByteArray::fromStdString(chosen))).filePath(fileName);
}

void DumpContext::TellSavedElsewhere(const QString& path) const {
  const QString written = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
  // This must apply the same empty-folder default as DumpPath, or the message would name a
  // different folder from the one that was tried.
  const QString wanted = QDir::toNativeSeparators(folder.isEmpty() ? QDir::currentPath() : folder);
  Information(QStringLiteral("The folder %1 cannot be written, so the dump was saved in %2 as %3.")
                  .arg(wanted, written, QFileInfo(path).fileName()));
}

std::string PathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace sysdata
