#pragma once

#include <QWidget>

class QLabel;

namespace editor {

// The file's icon above three lines: what the file is, its version and its
// copyright (from a PE version resource, else the desktop's type name).
// Double-clicking the icon shows the file's properties.
class FilePanel : public QWidget {
  Q_OBJECT

 public:
  explicit FilePanel(QWidget* parent = nullptr);

  void ShowFile(const QString& path);
  QString LabelText() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* fileIcon_;
  QLabel* fileLabel_;
  QString path_;
};

}  // namespace editor
