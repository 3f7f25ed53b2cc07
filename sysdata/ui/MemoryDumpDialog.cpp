/*
 * Asks which memory region to dump and turns the answer into a MemoryDumpRequest. Four exclusive
 * radio choices sit above two hexadecimal fields, and the fields are enabled only while Custom is
 * checked. Accepting passes the choice, the raw field texts and the SMBIOS table range given to
 * the constructor to MakeMemoryDumpRequest. A conversion error is shown through showError and
 * keeps the dialog open; on success the request is stored for Request() and the dialog closes.
 */
#include "sysdata/ui/MemoryDumpDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "sysdata/core/ConvertError.h"
#include "sysdata/ui/DumpContext.h"
#include "sysdata/ui/TitleBarWidth.h"

namespace sysdata {

namespace {

// Eight hex digits bound each field to FFFFFFFF.
constexpr int kHexDigits = 8;

QLineEdit* HexEdit(const char* name, const QString& text, QWidget* parent) {
  auto* edit = new QLineEdit(text, parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setMaxLength(kHexDigits);
  // The pattern also accepts an empty text, so an empty field reaches MakeMemoryDumpRequest, which
  // decides what to do with it. The validator is parented to the edit, so it is deleted along with
  // it.
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]*")), edit));
  return edit;
}

}  // namespace

MemoryDumpDialog::MemoryDumpDialog(bool smbiosFound, uint64_t smbiosTableAddress, uint64_t smbiosTableLength,
                                   QWidget* parent)
    : QDialog(parent), smbiosAddress_(smbiosTableAddress), smbiosLength_(smbiosTableLength) {
  setWindowTitle(tr("Memory Dump"));
  auto* group = new QGroupBox(tr(" Define memory to dump "), this);
  bios_ = new QRadioButton(tr("BIOS"), group);
  bios_->setObjectName(QStringLiteral("rb1"));
  smbios_ = new QRadioButton(tr("System Management BIOS"), group);
  smbios_->setObjectName(QStringLiteral("rb2"));
  videoBios_ = new QRadioButton(tr("Video BIOS"), group);
  videoBios_->setObjectName(QStringLiteral("rb3"));
  custom_ = new QRadioButton(tr("Custom"), group);
  custom_->setObjectName(QStringLiteral("rb4"));
  // This toggle happens before any connection exists, so the fields get their first enabled state
  // from the call at the end of the constructor.
  bios_->setChecked(true);
  // Without an entry point the choice stays visible but cannot be picked, so SelectedRegion cannot
  // return it.
  smbios_->setEnabled(smbiosFound);

  start_ = HexEdit("eStart", QStringLiteral("00000000"), group);
  size_ = HexEdit("eSize", QStringLiteral("FFF"), group);
  auto* fields = new QFormLayout;
  fields->addRow(tr("Start:"), start_);
  fields->addRow(tr("Size:"), size_);

  auto* groupLayout = new QVBoxLayout(group);
  for (QRadioButton* choice : {bios_, smbios_, videoBios_, custom_}) {
    groupLayout->addWidget(choice);
    // Every choice, not only the last two, sets whether the custom range can be typed.
    connect(choice, &QRadioButton::toggled, this, &MemoryDumpDialog::UpdateCustomFields);
  }
  groupLayout->addLayout(fields);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("Button1"));
  // As the default button, OK answers Enter anywhere in the dialog.
  ok->setDefault(true);
  QPushButton* cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("bCancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(buttons);
  // The choices alone make a narrow dialog, whose title would be cut.
  layout->addStrut(TitleBarWidth(*this));
  // The dialog's size is fixed to its layout's size hint, which the strut widens to fit the title.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // This sets the initial state of the fields, disabled while BIOS is checked.
  UpdateCustomFields();
}

MemoryRegion MemoryDumpDialog::SelectedRegion() const {
  if (smbios_->isChecked()) return MemoryRegion::SystemManagementBios;
  if (videoBios_->isChecked()) return MemoryRegion::VideoBios;
  if (custom_->isChecked()) return MemoryRegion::Custom;
  // BIOS is the fallback when none of the other three is checked.
  return MemoryRegion::Bios;
}

void MemoryDumpDialog::UpdateCustomFields() {
  start_->setEnabled(custom_->isChecked());
  size_->setEnabled(custom_->isChecked());
}

void MemoryDumpDialog::accept() {
  try {
    // request_ changes only when the conversion succeeds, so a refused input leaves the previous
    // request in place.
    request_ = MakeMemoryDumpRequest(SelectedRegion(), start_->text().toStdString(), size_->text().toStdString(),
                                     smbiosAddress_, smbiosLength_);
  } catch (const EConvertError& e) {
    // Only conversion errors are caught here; any other exception leaves accept with the dialog
    // still open.
    ShowDumpError(this, showError, QString::fromStdString(e.what()));
    return;
  }
  QDialog::accept();
}

}  // namespace sysdata
