#include "engine/widget/GlyphCache.h"

#include <QPainter>

namespace engine {

namespace {
// Enough for every character of a screen in every colour pair, small enough to stay cheap.
constexpr qsizetype kMaxImages = 8192;
}  // namespace

const QImage& GlyphCache::Glyph(char16_t ch, QRgb text, QRgb background, const QFont& font, QSize box, int baseline) {
  if (box != box_ || baseline != baseline_ || !(font == font_) || images_.size() >= kMaxImages) {
    images_.clear();
    font_ = font;
    box_ = box;
    baseline_ = baseline;
  }
  const Key key{ch, text, background};
  auto it = images_.find(key);
  if (it != images_.end()) return *it;
  QImage image(box, QImage::Format_RGB32);
  image.fill(background);
  QPainter p(&image);
  p.setFont(font);
  p.setPen(QColor::fromRgb(text));
  p.drawText(0, baseline, QString(QChar(ch)));
  p.end();
  return *images_.insert(key, image);
}

}  // namespace engine
