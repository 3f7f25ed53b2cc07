/*
 * Draws and measures each history row of the calculator panel. Both paint and sizeHint split the
 * row's display text with SplitHistoryLine into a kind and the text. In paint, the kind picks the
 * background, the ">" prompt or the "=" and tag, the text colour, the bold font and the icon taken
 * from the images given at construction. sizeHint adds a fixed 40 pixels to the width of the tag,
 * "=" and text, measuring Decimal rows in bold, and keeps every row kItemHeight tall.
 */
#include "calc/ui/HistoryItemDelegate.h"

#include "calc/core/CalcHistory.h"

#include <QPainter>

namespace calc {

namespace {

const QColor kInputBackground(0xFF, 0xEF, 0xDF);
const QColor kVariablesBackground(0xC0, 0xDC, 0xC0);  // money green

// Only the three result kinds get a tag; every other kind gives an empty string, which paint takes
// as "draw no '=' and no tag".
QString TagOf(LineKind kind) {
  switch (kind) {
    case LineKind::Decimal: return QStringLiteral("[dec]");
    case LineKind::Hex: return QStringLiteral("[hex]");
    case LineKind::Binary: return QStringLiteral("[bin]");
    default: return {};
  }
}

}  // namespace

HistoryItemDelegate::HistoryItemDelegate(QList<QPixmap> eventImages, QObject* parent)
    : QStyledItemDelegate(parent), eventImages_(std::move(eventImages)) {}

// Wide enough for the whole text, so long binary results scroll instead of being cut.
QSize HistoryItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  LineKind kind{};
  std::string text;
  SplitHistoryLine(index.data(Qt::DisplayRole).toString().toStdString(), kind, text);
  QFont font = option.font;
  if (kind == LineKind::Decimal) font.setBold(true);
  const QFontMetrics metrics(font);
  // Example: with "[hex]=" measuring 35 pixels and the text 60, the hint is 40 + 35 + 60 = 135
  // pixels wide.
  const int width = 40 + metrics.horizontalAdvance(TagOf(kind) + QStringLiteral("=")) +
                    metrics.horizontalAdvance(QString::fromStdString(text));
  return QSize(width, kItemHeight);
}

void HistoryItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  LineKind kind{};
  std::string text;
  SplitHistoryLine(index.data(Qt::DisplayRole).toString().toStdString(), kind, text);
  // Converter messages end their parts with carriage returns; show them as blanks.
  const QString shown = QString::fromStdString(text).replace(QLatin1Char('\r'), QLatin1Char(' ')).trimmed();

  const bool selected = option.state & QStyle::State_Selected;
  const QRect r = option.rect;
  painter->save();
  painter->setFont(option.font);

  // Selection wins over the kind's colour; kinds other than Input and Variables keep the palette's
  // base colour.
  QColor background = option.palette.color(QPalette::Base);
  if (selected) background = option.palette.color(QPalette::Highlight);
  else if (kind == LineKind::Input) background = kInputBackground;
  else if (kind == LineKind::Variables) background = kVariablesBackground;
  painter->fillRect(r, background);

  QColor textColor = selected ? option.palette.color(QPalette::HighlightedText) : option.palette.color(QPalette::Text);
  const QFontMetrics metrics(painter->font());
  // Centres one line of the option's font in the row; the prompt, "=" and tag use this top, while
  // the text is centred again below because Decimal rows switch to a bold 8-point font.
  const int textTop = r.top() + (r.height() - metrics.height()) / 2;
  auto drawAt = [&](int x, const QString& s, const QColor& color) {
    painter->setPen(color);
    painter->drawText(QRect(r.left() + x, textTop, r.width(), metrics.height()), Qt::AlignLeft | Qt::AlignTop, s);
  };

  // Input rows get a ">" prompt at x = 20, green unless selected.
  if (kind == LineKind::Input) drawAt(20, QStringLiteral(">"), selected ? Qt::white : QColor(0, 0x80, 0));

  const QString tag = TagOf(kind);
  // Rows without a tag start their text at 30 pixels.
  int textX = 30;
  if (!tag.isEmpty()) {
    const int equalWidth = metrics.horizontalAdvance(QLatin1Char('='));
    drawAt(20, QStringLiteral("="), textColor);
    // The tag begins 2 pixels after the "=" drawn at x = 20.
    const int tagX = 22 + equalWidth;
    drawAt(tagX, tag, selected ? Qt::white : Qt::gray);
    // Leave a blank after the tag even where the fallback font's "=" is
    // wider than the original one's.
    textX = qMax(30 + metrics.horizontalAdvance(tag), tagX + metrics.horizontalAdvance(tag) + 3);
  }

  // Error rows colour only the text; the prompt and tag colours are already drawn.
  if (kind == LineKind::Error) textColor = selected ? Qt::white : Qt::red;
  if (kind == LineKind::Decimal) {
    QFont bold = painter->font();
    bold.setBold(true);
    bold.setPointSize(8);
    painter->setFont(bold);
  }

  // The kind's numeric value indexes eventImages_; out-of-range kinds and null pixmaps draw no
  // icon, and the pixmap is drawn unscaled at the row's top.
  const int image = static_cast<int>(kind);
  if (image >= 0 && image < eventImages_.size() && !eventImages_[image].isNull())
    painter->drawPixmap(r.left() + 5, r.top(), eventImages_[image]);

  // Measured after the font switch, so a bold Decimal text is centred with its own height.
  const QFontMetrics textMetrics(painter->font());
  painter->setPen(textColor);
  painter->drawText(QRect(r.left() + textX, r.top() + (r.height() - textMetrics.height()) / 2, r.width() - textX,
                          textMetrics.height()),
                    Qt::AlignLeft | Qt::AlignTop, shown);
  // Restoring drops the font and pen changes, so the next row starts from the option's font again.
  painter->restore();
}

}  // namespace calc
