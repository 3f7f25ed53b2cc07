#pragma once

#include <QPlainTextEdit>
#include <functional>
#include <string>
#include <vector>

#include "editor/core/NotepadStatus.h"

namespace editor {

// The document window's notepad: free text that belongs to the window only.
// A line-number gutter, the caret line painted yellow once known, files
// dropped on it appended as text, and its own context menu.
class Notepad : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit Notepad(QWidget* parent = nullptr);

  editor::NotepadCaret Caret() const;
  int GutterWidth() const;
  // Appends the lines of each text file at the end, in order. The files that
  // cannot be read (missing, not regular files, ...) are named with the
  // reason in one box for the whole list.
  void AppendFiles(const std::vector<std::string>& names);
  // Replaces the notes by a text file's; raises the file error.
  void LoadFromFile(const QString& path);
  // Writes the notes as UTF-8 to a new file that replaces path only once it
  // is complete, so a failure keeps the old notes; raises the file error.
  void SaveToFile(const QString& path) const;

  // The shared file dialogs of the main window; empty when cancelled.
  std::function<QString()> AskOpenName;
  std::function<QString()> AskSaveName;

 signals:
  void statusChanged(const QString& text);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  friend class NotepadGutter;
  void PaintGutter(QPaintEvent* event);
  void ReportStatus();

  QWidget* gutter_;
  int currentLine_ = -1;
};

}  // namespace editor
