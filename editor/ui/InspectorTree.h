#pragma once

#include <QTreeWidget>

#include "editor/core/InspectorValues.h"

namespace editor {

// The data inspector's two-column tree: each row shows one entry of the
// value table; group headers and the Timestamps row show none. A
// double-click, or "Copy Value to Clipboard", puts the row's value on the
// clipboard; Ctrl+Page Up collapses every row and Ctrl+Page Down expands them.
class InspectorTree : public QTreeWidget {
  Q_OBJECT

 public:
  static constexpr int kIndent = 15;
  static constexpr int kValueRole = Qt::UserRole;  // the row's entry, -1 for a group header

  explicit InspectorTree(QWidget* parent = nullptr);

  void ShowTexts(const ValueTexts& texts);
  // The text a copy of the row puts on the clipboard; empty for a group header.
  QString CopyText(const QTreeWidgetItem* item) const;
  void CopyValue(const QTreeWidgetItem* item);
  // The width that shows the names and each of these values whole.
  int WidthFor(const QStringList& values) const;
  // Whether the row of entry can be seen: every row above it is expanded.
  bool RowShown(int entry) const;
  QTreeWidgetItem* RowOf(int entry) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  void Build();
  ValueTexts texts_ = InitialValueTexts();
};

}  // namespace editor
