/*
 * Builds the modal about dialog as a two-column grid, shown from MainWindow. Its texts come from
 * the application's display name, version and icon, Qt's system information and PhysicalMemoryKB,
 * with the memory figure grouped by the system locale.
 */
#include "shell/ui/AboutBox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QSysInfo>

#include "shell/ui/MainWindow.h"
#include "shell/core/SystemSummary.h"

namespace shell {

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("About %1").arg(QApplication::applicationDisplayName()));
  auto* icon = new QLabel(this);
  icon->setPixmap(QApplication::windowIcon().pixmap(64, 64));
  icon->setAlignment(Qt::AlignTop);

  auto* product = new QLabel(QStringLiteral("<b style='font-size:14pt'>%1</b>").arg(QApplication::applicationDisplayName()), this);
  auto* version = new QLabel(tr("Version %1").arg(QApplication::applicationVersion()), this);
  auto* description = new QLabel(tr("Hexadecimal file editor"), this);
  auto* system = new QLabel(QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::kernelType() + QLatin1Char(' ') +
                                QSysInfo::kernelVersion() + QStringLiteral(", ") + QSysInfo::currentCpuArchitecture() +
                                QLatin1Char(')'),
                            this);
  // "%s: %0.0n KB": a label, then the size in KiB with thousands separators.
  const QString memoryText = QStringLiteral("%1: %2 KB")
                                 .arg(tr("Physical memory"),
                                      QLocale::system().toString(static_cast<qulonglong>(shell::PhysicalMemoryKB())));
  auto* memory = new QLabel(memoryText, this);
  // The object name lets this label be found with findChild.
  memory->setObjectName(QStringLiteral("MemoryLabel"));
  auto* links = new QLabel(
      QStringLiteral("<a href='mailto:support@orvane.example'>support@orvane.example</a> &nbsp; "
                     "<a href='https://orvane.example/datavisor'>orvane.example/datavisor</a>"),
      this);
  links->setOpenExternalLinks(true);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  // OK only accepts; the dialog has no other result.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* layout = new QGridLayout(this);
  // A row span of 6 keeps the icon beside all six text rows, and the buttons in row 6 span both
  // columns.
  layout->addWidget(icon, 0, 0, 6, 1);
  layout->addWidget(product, 0, 1);
  layout->addWidget(version, 1, 1);
  layout->addWidget(description, 2, 1);
  layout->addWidget(system, 3, 1);
  layout->addWidget(memory, 4, 1);
  layout->addWidget(links, 5, 1);
  layout->addWidget(buttons, 6, 0, 1, 2);
  // The dialog cannot be resized and takes exactly the size its layout asks for.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void MainWindow::ShowAbout() {
  AboutBox box(this);
  // The box lives on the stack: exec blocks until the box is closed, and the box is destroyed when
  // this scope ends.
  box.exec();
}

}  // namespace shell
