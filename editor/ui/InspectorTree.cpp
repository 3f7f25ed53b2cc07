/*
 * Builds the data inspector's tree from a fixed table of rows. Each row is tagged in kValueRole
 * with its index into the value table, or -1 for a group header. ShowTexts fills the value column
 * by that tag from ValueTexts. The delegate colours the texts, while drawRow paints the
 * backgrounds, indent strip, blended selection and separator lines itself, which is why the
 * palette highlight is made transparent. Copying from a double-click or from the context menu both
 * go through CopyText, which reads the stored texts rather than the cell.
 */
#include "editor/ui/InspectorTree.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

namespace editor {

namespace {

// A row's depth must be at most one more than the row before it, and the first row must have depth
// 0. Build attaches each row to the last row one level up, so a deeper jump would leave no parent
// to attach to.
struct RowSpec {
  const char* name;
  int entry;  // -1: group header
  int depth;
};

// The rows in display order, indented by depth.
constexpr RowSpec kRows[] = {
    {"Position", -1, 0},
    {"Start Offset", kStartOffsetDec, 1}, {"Hex", kStartOffsetHex, 2}, {"Bin", kStartOffsetBin, 2},
    {"Position", kPositionDec, 1}, {"Hex", kPositionHex, 2}, {"Bin", kPositionBin, 2},
    {"Selection", kSelectionCount, 1}, {"CRC 32", kSelectionCrc, 2}, {"MD5", kSelectionMd5, 2},
    {"Data", -1, 0},
    {"Signed 8", kSigned8, 1}, {"Hex", kSigned8Hex, 2}, {"Bin", kSigned8Bin, 2},
    {"Unsigned 8", kUnsigned8, 1}, {"Hex", kUnsigned8Hex, 2}, {"Bin", kUnsigned8Bin, 2},
    {"Signed 16", kSigned16, 1}, {"Hex", kSigned16Hex, 2}, {"Bin", kSigned16Bin, 2},
    {"Unsigned 16", kUnsigned16, 1}, {"Hex", kUnsigned16Hex, 2}, {"Bin", kUnsigned16Bin, 2},
    {"Signed 32", kSigned32, 1}, {"Hex", kSigned32Hex, 2}, {"Bin", kSigned32Bin, 2},
    {"Unsigned 32", kUnsigned32, 1}, {"Hex", kUnsigned32Hex, 2}, {"Bin", kUnsigned32Bin, 2},
    {"Signed 64", kSigned64, 1}, {"Hex", kSigned64Hex, 2},
    {"Float 32", kFloat32, 1},
    {"Float 64", kFloat64, 1},
    {"Timestamps", kTimestamps, 1}, {"WIN 64", kWin64, 2}, {"UNIX 32", kUnix32, 2}, {"DOS 32", kDos32, 2},
    {"Summary", -1, 0},
    {"CRC 32", kDocumentCrc, 1}, {"MD5", kDocumentMd5, 1}, {"Data Size", kDocumentSize, 1},
};

// Value rows use this colour, and it is also the palette's Base, so the empty area below the rows
// matches them.
const QColor kValueBackground(235, 234, 225);
const QColor kHeaderBackground(251, 239, 208);
const QColor kSelection(149, 184, 219);

// The tag is read from column 0, so either cell of a row gives the same entry.
int EntryOf(const QModelIndex& index) {
  return index.siblingAtColumn(0).data(InspectorTree::kValueRole).toInt();
}

// Value texts: red for Hex rows, green for Bin rows, navy otherwise; black when selected.
class ValueDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const bool header = EntryOf(index) < 0;
    // The delegate paints no background of its own, because drawRow has already filled the row.
    option->backgroundBrush = Qt::NoBrush;
    if (header) {
      option->font.setBold(true);
      option->palette.setColor(QPalette::Text, Qt::black);
    } else if (index.column() == 1) {
      const QString name = index.siblingAtColumn(0).data().toString();
      QColor colour(0, 0, 128);
      // The colour follows the name in column 0, compared case-insensitively; for example, the
      // "Hex" row under "Signed 16" is drawn in red.
      if (name.compare(QStringLiteral("Hex"), Qt::CaseInsensitive) == 0) colour = Qt::red;
      if (name.compare(QStringLiteral("Bin"), Qt::CaseInsensitive) == 0) colour = QColor(0, 128, 0);
      option->palette.setColor(QPalette::Text, colour);
    } else {
      option->palette.setColor(QPalette::Text, Qt::black);
    }
    // The selection is a blended rectangle painted by the row; text stays readable in black.
    option->palette.setColor(QPalette::HighlightedText, Qt::black);
    option->palette.setColor(QPalette::Highlight, Qt::transparent);
    // Clearing the focus state keeps the style from drawing a focus frame around the cell.
    option->state &= ~QStyle::State_HasFocus;
  }
};

}  // namespace

InspectorTree::InspectorTree(QWidget* parent) : QTreeWidget(parent) {
  setColumnCount(2);
  header()->hide();
  header()->setStretchLastSection(true);
  setColumnWidth(0, 100);
  setColumnWidth(1, 150);
  setIndentation(kIndent);
  setRootIsDecorated(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setItemDelegate(new ValueDelegate(this));
  QPalette colours = palette();
  colours.setColor(QPalette::Base, kValueBackground);
  setPalette(colours);
  Build();
  // A double-click on either column copies that row's value.
  connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { CopyValue(item); });
}

void InspectorTree::Build() {
  std::vector<QTreeWidgetItem*> parents;
  for (const RowSpec& row : kRows) {
    auto* item = new QTreeWidgetItem({QString::fromLatin1(row.name), QString()});
    item->setData(0, kValueRole, row.entry);
    // Cutting the stack to the row's depth leaves the row's parent at the back. For example, "Hex"
    // at depth 2 after "Start Offset" keeps [Position, Start Offset] and becomes a child of "Start
    // Offset". The next depth-1 "Position" cuts the stack back to the header.
    parents.resize(static_cast<size_t>(row.depth));
    if (parents.empty()) {
      addTopLevelItem(item);
    } else {
      parents.back()->addChild(item);
    }
    parents.push_back(item);
  }
  // The groups and the Timestamps row start expanded.
  for (int i = 0; i < topLevelItemCount(); ++i) {
    QTreeWidgetItem* group = topLevelItem(i);
    group->setExpanded(true);
    for (int j = 0; j < group->childCount(); ++j) {
      // The Timestamps row is found by its entry, so its three children are visible without a
      // click.
      if (group->child(j)->data(0, kValueRole).toInt() == kTimestamps) group->child(j)->setExpanded(true);
    }
  }
  // Column 1 is filled from the initial texts through the same path that later updates take.
  ShowTexts(texts_);
  // The names must be readable at the desktop's font size, which may exceed the designed 100 pixels.
  int nameWidth = 100;
  QTreeWidgetItemIterator it(this);
  for (; *it; ++it) {
    int depth = 0;
    for (const QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) ++depth;
    // The width is the indent times depth plus one, plus the text and 12 pixels. For example, a
    // 40-pixel "Hex" at depth 2 needs 15*3+40+12 = 97, which stays under the 100 minimum.
    nameWidth = std::max(nameWidth, kIndent * (depth + 1) + fontMetrics().horizontalAdvance((*it)->text(0)) + 12);
  }
  setColumnWidth(0, nameWidth);
}

// Returns the whole tree's width: column 0 as currently set, plus the widest of the given values,
// plus margins, frame and scroll bar.
int InspectorTree::WidthFor(const QStringList& values) const {
  int widest = 0;
  for (const QString& value : values) widest = std::max(widest, fontMetrics().horizontalAdvance(value));
  // The delegate's text margins, the frame, and the scroll bar the rows need.
  const int textMargins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 4;
  return columnWidth(0) + widest + textMargins + 2 * frameWidth() +
         style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

QTreeWidgetItem* InspectorTree::RowOf(int entry) const {
  // The iterator needs a non-const tree, but this walk only reads the items.
  QTreeWidgetItemIterator it(const_cast<InspectorTree*>(this));
  for (; *it; ++it) {
    // The first match in tree order is returned. All headers share -1, so RowOf(-1) gives the
    // "Position" header.
    if ((*it)->data(0, kValueRole).toInt() == entry) return *it;
  }
  return nullptr;
}

bool InspectorTree::RowShown(int entry) const {
  const QTreeWidgetItem* row = RowOf(entry);
  if (!row) return false;
  // A row counts as shown when every ancestor is expanded; whether it is scrolled into view is not
  // considered.
  for (const QTreeWidgetItem* p = row->parent(); p; p = p->parent()) {
    if (!p->isExpanded()) return false;
  }
  return true;
}

void InspectorTree::ShowTexts(const ValueTexts& texts) {
  texts_ = texts;
  QTreeWidgetItemIterator it(this);
  for (; *it; ++it) {
    const int entry = (*it)->data(0, kValueRole).toInt();
    // Headers and the Timestamps row get an empty cell. Every other row indexes texts_ directly,
    // so each entry in kRows must be a valid index into ValueTexts.
    const QString value =
        entry < 0 || entry == kTimestamps ? QString() : QString::fromStdString(texts_[static_cast<size_t>(entry)]);
    // Cells are compared one by one, so repeating the same texts leaves the items untouched.
    if ((*it)->text(1) != value) (*it)->setText(1, value);
  }
}

QString InspectorTree::CopyText(const QTreeWidgetItem* item) const {
  if (!item) return {};
  const int entry = item->data(0, kValueRole).toInt();
  // A group header yields empty text, which also disables the context menu's copy action.
  if (entry < 0) return {};
  // The Timestamps row holds no value of its own; its entry still reads "0".
  return QString::fromStdString(texts_[static_cast<size_t>(entry)]);
}

void InspectorTree::CopyValue(const QTreeWidgetItem* item) {
  const QString text = CopyText(item);
  // An empty value leaves the clipboard as it was.
  if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

void InspectorTree::keyPressEvent(QKeyEvent* event) {
  // The modifiers are compared with ==, so the shortcut works only with Ctrl alone;
  // Ctrl+Shift+Page Up goes to the base class.
  if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_PageUp) {
    collapseAll();
    return;
  }
  if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_PageDown) {
    expandAll();
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

void InspectorTree::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QTreeWidgetItem* item = currentItem();
  // The row current when the menu opens is captured here. With no current item, CopyText is empty
  // and the action is disabled.
  QAction* copy = menu.addAction(tr("Copy Value to Clipboard"), this, [this, item] { CopyValue(item); });
  copy->setEnabled(!CopyText(item).isEmpty());
  menu.exec(event->globalPos());
}

// Backgrounds, the indent strip and the separating lines of each row.
void InspectorTree::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QRect row = option.rect;
  const bool header = EntryOf(index) < 0;
  painter->fillRect(row, header ? kHeaderBackground : kValueBackground);
  const int depth = [&] {
    int d = 0;
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) ++d;
    return d;
  }();
  // The strip is at least one indent wide, even at top level: depth 0 or 1 gives 15 pixels and
  // depth 2 gives 30.
  const int strip = row.left() + kIndent * std::max(1, depth);
  painter->fillRect(QRect(row.left(), row.top(), strip - row.left(), row.height()), kHeaderBackground);
  if (selectionModel()->isSelected(index)) {
    QColor blend = kSelection;
    // An alpha of 140 out of 255 lets the row backgrounds show through the selection colour.
    blend.setAlpha(140);
    painter->fillRect(QRect(strip, row.top(), row.right() - strip + 1, row.height()), blend);
  }
  // The base drawing comes after the fills, so texts and branch marks lie on top of them; the
  // lines come afterwards so nothing covers them.
  QTreeWidget::drawRow(painter, option, index);
  painter->save();
  if (header) {
    painter->setPen(Qt::gray);
    painter->drawLine(row.topLeft(), row.topRight());
    // A header always gets a top line, and gets a bottom line from the strip onward only while it
    // is expanded.
    if (isExpanded(index)) painter->drawLine(strip, row.bottom(), row.right(), row.bottom());
  } else {
    // The row after this one in tree order, collapsed children included: a
    // value row right before a group header leaves the line to the header.
    const QModelIndex next = indexBelow(index);
    const bool beforeHeader = !model()->hasChildren(index) && next.isValid() && EntryOf(next) < 0;
    if (!beforeHeader) {
      painter->setPen(QColor(192, 192, 192));
      painter->drawLine(strip, row.bottom(), row.right(), row.bottom());
    }
    painter->setPen(Qt::gray);
    // A gray vertical line closes the indent strip, and a light one marks where the value column
    // begins.
    painter->drawLine(strip, row.top(), strip, row.bottom());
    painter->setPen(QColor(192, 192, 192));
    const int valueLeft = header ? row.left() : columnViewportPosition(1);
    painter->drawLine(valueLeft, row.top(), valueLeft, row.bottom());
  }
  painter->restore();
}

}  // namespace editor
