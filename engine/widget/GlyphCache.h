#pragma once

#include <QFont>
#include <QHash>
#include <QImage>

namespace engine {

// Pre-rendered character boxes: one character in one text colour on one
// background, clipped to the box. A screen of cells uses only a few colour
// pairs, so painting becomes a blit per cell instead of a text layout.
class GlyphCache {
 public:
  // The box of a character drawn as the grid draws it; rendered on first use.
  const QImage& Glyph(char16_t ch, QRgb text, QRgb background, const QFont& font, QSize box, int baseline);

 private:
  struct Key {
    char16_t ch;
    QRgb text;
    QRgb background;
    bool operator==(const Key&) const = default;
  };
  friend size_t qHash(const Key& k, size_t seed) { return qHashMulti(seed, k.ch, k.text, k.background); }

  QHash<Key, QImage> images_;
  QFont font_;
  QSize box_;
  int baseline_ = 0;
};

}  // namespace engine
