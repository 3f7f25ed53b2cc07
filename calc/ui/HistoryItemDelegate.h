#pragma once

#include <QList>
#include <QPixmap>
#include <QStyledItemDelegate>

namespace calc {

// Paints one history line of the calculator panel from its "kind, separator,
// text" entry: background, prompt or result tag, icon and text.
class HistoryItemDelegate : public QStyledItemDelegate {
 public:
  static constexpr int kItemHeight = 17;

  HistoryItemDelegate(QList<QPixmap> eventImages, QObject* parent);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  QList<QPixmap> eventImages_;
};

}  // namespace calc
