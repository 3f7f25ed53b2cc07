/*
 * Lets the user pick one format from the candidates of a FormatChoice and set the "Hex Text"
 * switch. Choose builds the dialog from the choice and runs it modally. It writes the pick back
 * only on OK with a row current. SelectionMoved keeps the OK button and the switch in step with
 * the current row.
 */
#include "editor/ui/FormatChoiceDialog.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace editor {

FormatChoiceDialog::FormatChoiceDialog(QWidget* parent, const engine::FormatChoice& choice)
    : QDialog(parent), candidates_(choice.candidates), list_(new QListWidget(this)),
      hexText_(new QCheckBox(tr("Hex Text"), this)), ok_(new QPushButton(tr("OK"), this)) {
  setWindowTitle(tr("Select Data Format"));
  setObjectName(QStringLiteral("FormatChoiceDialog"));
  auto* cancel = new QPushButton(tr("Cancel"), this);
  for (const engine::ClipFormat format : candidates_) {
    list_->addItem(QString::fromStdString(engine::ClipFormatName(format)).trimmed());
  }
  hexText_->setChecked(choice.hexText);
  ok_->setDefault(true);
  ok_->setEnabled(list_->count() > 0);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(hexText_);
  layout->addLayout(buttons);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(list_, &QListWidget::currentRowChanged, this, &FormatChoiceDialog::SelectionMoved);
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  // The preselected row is the candidate equal to choice.chosen, else the first. With no
  // candidates, setCurrentRow(0) leaves no current row, so OK stays disabled.
  const auto at = std::find(candidates_.begin(), candidates_.end(), choice.chosen);
  list_->setCurrentRow(at == candidates_.end() ? 0 : static_cast<int>(at - candidates_.begin()));
  // This runs again so the buttons match even when setCurrentRow raised no change signal, as with
  // an empty list.
  SelectionMoved();
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  // The dialog takes a quarter of the screen in each direction; for example, a 1920x1080 screen
  // gives 480x270.
  if (screen) resize(screen->size() / 4);
  // The keyboard starts in the list: arrows pick, Enter confirms, Esc cancels.
  list_->setFocus();
}

engine::ClipFormat FormatChoiceDialog::Chosen() const {
  const int row = list_->currentRow();
  // With no current row, or one outside the candidates, the result falls back to Text.
  return row >= 0 && row < static_cast<int>(candidates_.size()) ? candidates_[static_cast<size_t>(row)]
                                                                 : engine::ClipFormat::Text;
}

bool FormatChoiceDialog::HexText() const { return hexText_->isChecked(); }

void FormatChoiceDialog::SelectionMoved() {
  const int row = list_->currentRow();
  ok_->setEnabled(row >= 0);
  // The switch only applies to text formats; for other formats it keeps its checked state but is
  // disabled.
  hexText_->setEnabled(row >= 0 && engine::IsTextFormat(Chosen()));
}

bool FormatChoiceDialog::Choose(QWidget* parent, engine::FormatChoice& choice) {
  FormatChoiceDialog dialog(parent, choice);
  // A double-click accepts as well. Without a current row, the call returns false and leaves
  // choice untouched.
  if (dialog.exec() != QDialog::Accepted || dialog.list_->currentRow() < 0) return false;
  choice.chosen = dialog.Chosen();
  choice.hexText = dialog.HexText();
  return true;
}

}  // namespace editor
