/*
 * Builds the collapsible bottom panel: a header button over the notepad, with a one-tab strip
 * under it that shows the notepad's status text. Clicking the header toggles SetExpanded, which
 * shows or hides the notepad and the strip together, fixes the panel's height and emits
 * expandedChanged. AppendResults adds text and opens the panel if it was closed.
 */
#include "editor/ui/NotepadPanel.h"

#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "editor/ui/Notepad.h"

namespace editor {

NotepadPanel::NotepadPanel(QWidget* parent)
    : QWidget(parent), header_(new QToolButton(this)), notepad_(new Notepad(this)), tsText_(new QTabBar(this)) {
  setObjectName(QStringLiteral("ToolPanel"));
  header_->setText(tr("Notepad"));
  header_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  header_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  header_->setAutoRaise(true);
  header_->setStyleSheet(QStringLiteral("QToolButton { background: rgb(251, 239, 208); color: black; "
                                        "text-align: left; border: 1px solid rgb(220, 205, 170); padding: 2px; }"));
  connect(header_, &QToolButton::clicked, this, [this] { SetExpanded(!expanded_); });

  tsText_->addTab(QStringLiteral("<no text>"));
  tsText_->setShape(QTabBar::RoundedSouth);
  tsText_->setDrawBase(false);
  // The strip's only tab replaces its placeholder with each text that statusChanged reports.
  connect(notepad_, &Notepad::statusChanged, this, [this](const QString& text) { tsText_->setTabText(0, text); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(header_);
  layout->addWidget(notepad_, 1);
  layout->addWidget(tsText_);
  // The member default already says collapsed; this call also sets the arrow, hides the notepad
  // and fixes the header-only height.
  SetExpanded(false);
}

void NotepadPanel::AppendResults(const QString& text) {
  notepad_->appendPlainText(text);
  if (!expanded_) SetExpanded(true);
}

void NotepadPanel::SetExpanded(bool expanded) {
  expanded_ = expanded;
  header_->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
  notepad_->setVisible(expanded);
  // The status strip belongs to the open notepad only.
  tsText_->setVisible(expanded);
  // Collapsed, the panel is exactly as tall as the header's size hint.
  setFixedHeight(expanded ? kExpandedHeight : header_->sizeHint().height());
  emit expandedChanged(expanded);
}

}  // namespace editor
