#pragma once

#include <QString>
#include <functional>

#include "engine/core/CopyWithProgress.h"

class QWidget;

namespace sysdata {

// Runs work with a progress dialog and Cancel; the hook handed to work is
// valid while work runs. The runner must close its dialog before it lets an
// exception out, so that error boxes never sit under it.
using ProgressRunner = std::function<void(const std::function<void(const engine::ProgressEvent&)>& work)>;

// What a dump sequence needs from the window that runs it. Every member may
// stay empty and then has the default named beside it.
struct DumpContext {
  QWidget* parent = nullptr;
  QString folder;                // where dump files go; empty: the current folder
  QString fallbackFolder;        // used when folder cannot be written; empty: the user's documents folder
  ProgressRunner withProgress;   // empty: the work runs without progress
  std::function<void(const QString&)> showError;        // empty: a message box captioned "Error"
  std::function<void(const QString&)> showInformation;  // empty: a message box captioned "Information"

  void Run(const std::function<void(const engine::ProgressEvent&)>& work) const;
  void Error(const QString& text) const;
  void Information(const QString& text) const;
  // The full name for a dump file, in folder or else in the fallback folder
  // (made when missing); usedFallback tells which.
  QString DumpPath(const QString& fileName, bool& usedFallback) const;
  // Tells the user that the dump went to the fallback folder, and where.
  void TellSavedElsewhere(const QString& path) const;
};

// An error of the dump commands: through showError when set, else in a box
// captioned "Error" over parent.
void ShowDumpError(QWidget* parent, const std::function<void(const QString&)>& showError, const QString& text);

// The file name bytes of a path, as the core's file functions take them.
std::string PathBytes(const QString& path);

}  // namespace sysdata
