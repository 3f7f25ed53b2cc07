#pragma once

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

class QFileInfo;

namespace sysdata {

// Caption and value of each row the properties window shows.
QList<QPair<QString, QString>> FilePropertyRows(const QFileInfo& info);

// Our own properties window, for desktops without a file manager that
// answers on D-Bus: name, type, place, size, times, permissions, owner.
class FilePropertiesDialog : public QDialog {
  Q_OBJECT
 public:
  FilePropertiesDialog(const QString& path, QWidget* owner);
};

}  // namespace sysdata
