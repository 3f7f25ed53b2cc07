/*
 * Lets the user pick the character set the bytes are in and the one to convert them to, from two
 * lists holding the same sets. OK is enabled only while Chosen has a value: a row in each list,
 * and two different rows. Every change of selection in either list updates the button. From starts
 * at the document's current set when that set is one of the listed ones, and To starts empty.
 */
#include "editor/ui/ConvertDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace editor {

namespace {

constexpr int kConvertibleSets = 5;  // ANSI to EBCDIC; a custom table is not offered

QListWidget* MakeSetList(QWidget* parent, const char* name) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QString::fromLatin1(name));
  for (int i = 0; i < kConvertibleSets; ++i) {
    // Rows follow the order of TranslationKind, so a row number casts back to its kind in Chosen.
    list->addItem(QString::fromLatin1(engine::TranslationConvertListText(static_cast<engine::TranslationKind>(i))));
  }
  return list;
}

}  // namespace

ConvertDialog::ConvertDialog(QWidget* parent, engine::TranslationKind current) : QDialog(parent) {
  setWindowTitle(tr("Convert"));
  setObjectName(QStringLiteral("ConvertDialog"));
  fromList_ = MakeSetList(this, "lbFrom");
  toList_ = MakeSetList(this, "lbTo");
  const int currentRow = static_cast<int>(current);
  // A current set at or after kConvertibleSets has no row here, so From then starts unselected.
  if (currentRow < kConvertibleSets) fromList_->setCurrentRow(currentRow);
  // To starts with neither a current row nor a selection, so OK stays disabled until a target is
  // picked.
  toList_->setCurrentRow(-1);
  toList_->clearSelection();

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  okButton_ = buttons->button(QDialogButtonBox::Ok);
  okButton_->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto update = [this] { okButton_->setEnabled(Chosen().has_value()); };
  connect(fromList_, &QListWidget::itemSelectionChanged, this, update);
  connect(toList_, &QListWidget::itemSelectionChanged, this, update);
  // Run once so the button starts in the right state before any selection signal.
  update();

  auto* fromLabel = new QLabel(tr("From :"), this);
  fromLabel->setBuddy(fromList_);
  auto* toLabel = new QLabel(tr("To :"), this);
  toLabel->setBuddy(toList_);
  auto* layout = new QGridLayout(this);
  layout->addWidget(fromLabel, 0, 0);
  layout->addWidget(toLabel, 0, 1);
  layout->addWidget(fromList_, 1, 0);
  layout->addWidget(toList_, 1, 1);
  layout->addWidget(buttons, 2, 0, 1, 2);
  // The set to convert to is the one choice left to make.
  toList_->setFocus();
}

std::optional<ConvertDialog::Choice> ConvertDialog::Chosen() const {
  const auto from = fromList_->selectedItems();
  const auto to = toList_->selectedItems();
  if (from.isEmpty() || to.isEmpty()) return std::nullopt;
  const int fromRow = fromList_->row(from.first());
  const int toRow = toList_->row(to.first());
  // Converting a set to itself is not a choice; OK stays disabled then.
  if (fromRow == toRow) return std::nullopt;
  return Choice{static_cast<engine::TranslationKind>(fromRow), static_cast<engine::TranslationKind>(toRow)};
}

}  // namespace editor
