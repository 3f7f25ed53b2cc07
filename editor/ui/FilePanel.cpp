/*
 * Shows a file's icon and a wrapped label built from its version data and its MIME type comment.
 * ShowFile records the path that a later double-click on the icon hands to the properties view.
 * Until ShowFile has been called with a non-empty path, that double-click falls through to
 * ordinary handling.
 */
#include "editor/ui/FilePanel.h"

#include <QEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLabel>
#include <QMimeDatabase>
#include <QVBoxLayout>

#include "editor/core/FileLabelText.h"
#include "sysdata/ui/ShowFileProperties.h"

namespace editor {

FilePanel::FilePanel(QWidget* parent) : QWidget(parent), fileIcon_(new QLabel(this)), fileLabel_(new QLabel(this)) {
  setFixedHeight(90);
  fileIcon_->setObjectName(QStringLiteral("FileIcon"));
  fileIcon_->setAlignment(Qt::AlignCenter);
  fileIcon_->installEventFilter(this);
  fileLabel_->setObjectName(QStringLiteral("FileLabel"));
  fileLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  fileLabel_->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 4, 2, 2);
  layout->setSpacing(2);
  layout->addWidget(fileIcon_);
  layout->addWidget(fileLabel_, 1);
}

void FilePanel::ShowFile(const QString& path) {
  path_ = path;
  const QFileInfo info(path);
  fileIcon_->setPixmap(QFileIconProvider().icon(info).pixmap(32, 32));
  const std::string typeName = QMimeDatabase().mimeTypeForFile(info).comment().toStdString();
  // Both the version data and the type name are passed on, and FileLabelText composes the label
  // from the two.
  const auto version = sysdata::ReadPeVersionInfo(std::filesystem::path(path.toStdString()));
  fileLabel_->setText(QString::fromStdString(editor::FileLabelText(version, typeName)));
}

QString FilePanel::LabelText() const { return fileLabel_->text(); }

bool FilePanel::eventFilter(QObject* watched, QEvent* event) {
  // Only a double-click on the icon, with a path already shown, is consumed; every other event
  // goes to the base filter.
  if (watched == fileIcon_ && event->type() == QEvent::MouseButtonDblClick && !path_.isEmpty()) {
    sysdata::ShowFileProperties(this, path_);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace editor
