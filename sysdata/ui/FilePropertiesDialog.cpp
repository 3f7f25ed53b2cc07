/*
 * Gathers a file's properties and shows them in a plain dialog. FilePropertyRows turns a QFileInfo
 * into caption and value pairs, using the system locale for sizes and times and the MIME database
 * for the type. The constructor puts the file icon and the bold name above a form with one
 * selectable label for each of those rows, and adds a Close button that rejects the dialog. The
 * rows are built once, so the dialog does not follow later changes to the file.
 */
#include "sysdata/ui/FilePropertiesDialog.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QVBoxLayout>

namespace sysdata {

namespace {

// Builds the familiar nine-character ls-style string in owner, group, other order; for example,
// owner read and write with read for the others gives "rw-r--r--".
QString PermissionText(QFile::Permissions p) {
  auto bit = [&](QFile::Permission flag, char c) { return QLatin1Char(p.testFlag(flag) ? c : '-'); };
  QString text;
  text += bit(QFile::ReadOwner, 'r');
  text += bit(QFile::WriteOwner, 'w');
  text += bit(QFile::ExeOwner, 'x');
  text += bit(QFile::ReadGroup, 'r');
  text += bit(QFile::WriteGroup, 'w');
  text += bit(QFile::ExeGroup, 'x');
  text += bit(QFile::ReadOther, 'r');
  text += bit(QFile::WriteOther, 'w');
  text += bit(QFile::ExeOther, 'x');
  return text;
}

QString TimeText(const QDateTime& time) {
  // An invalid time, such as a birth time the file system does not record, shows as "-" instead of
  // an empty value.
  return time.isValid() ? QLocale::system().toString(time, QLocale::LongFormat) : QStringLiteral("-");
}

}  // namespace

QList<QPair<QString, QString>> FilePropertyRows(const QFileInfo& info) {
  const QLocale locale = QLocale::system();
  const QMimeType mime = QMimeDatabase().mimeTypeForFile(info);
  QList<QPair<QString, QString>> rows;
  rows.append({QObject::tr("Name:"), info.fileName()});
  // Folders get a fixed "Folder"; other files get the MIME comment followed by the MIME name in
  // parentheses.
  rows.append({QObject::tr("Type:"), info.isDir() ? QObject::tr("Folder")
                                                  : QStringLiteral("%1 (%2)").arg(mime.comment(), mime.name())});
  rows.append({QObject::tr("Location:"), QDir::toNativeSeparators(info.absolutePath())});
  // Folders have no size row, so their list is one row shorter.
  if (!info.isDir())
    rows.append({QObject::tr("Size:"), QObject::tr("%1 (%2 bytes)")
                                           .arg(locale.formattedDataSize(info.size()), locale.toString(info.size()))});
  rows.append({QObject::tr("Created:"), TimeText(info.birthTime())});
  rows.append({QObject::tr("Modified:"), TimeText(info.lastModified())});
  rows.append({QObject::tr("Accessed:"), TimeText(info.lastRead())});
  rows.append({QObject::tr("Permissions:"), PermissionText(info.permissions())});
  rows.append({QObject::tr("Owner:"), QStringLiteral("%1 / %2").arg(info.owner(), info.group())});
  return rows;
}

FilePropertiesDialog::FilePropertiesDialog(const QString& path, QWidget* owner) : QDialog(owner) {
  const QFileInfo info(path);
  setObjectName(QStringLiteral("FilePropertiesDialog"));
  setWindowTitle(tr("%1 Properties").arg(info.fileName()));

  auto* layout = new QVBoxLayout(this);
  auto* title = new QHBoxLayout;
  auto* icon = new QLabel(this);
  icon->setPixmap(QFileIconProvider().icon(info).pixmap(32, 32));
  // The name goes into rich text, so it is escaped; a name containing "<" would otherwise be read
  // as markup.
  auto* name = new QLabel(QStringLiteral("<b>%1</b>").arg(info.fileName().toHtmlEscaped()), this);
  title->addWidget(icon);
  title->addWidget(name, 1);
  layout->addLayout(title);

  auto* form = new QFormLayout;
  for (const auto& [caption, value] : FilePropertyRows(info)) {
    auto* label = new QLabel(value, this);
    // Values can be selected with the mouse so they can be copied, but not edited.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(caption, label);
  }
  layout->addLayout(form);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // Close has the reject role, so it and Escape both close the dialog the same way.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

}  // namespace sysdata
