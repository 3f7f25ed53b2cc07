#pragma once

#include <QImage>
#include <QPixmap>

namespace engine {

// The twenty 10 x 10 bookmark images: 0-9 for bookmarks set in the hex
// field, 10-19 for those set in the character field. Transparency is taken
// from the colour of the strip's top-left pixel.
class BookmarkImages {
 public:
  static constexpr int kSize = 10;
  static constexpr int kCount = 20;

  BookmarkImages();
  // A null image restores the built-in strip; a strip of another size is
  // refused with EMPDatavisor and the current one stays.
  void SetStrip(const QImage& strip);
  bool IsCustom() const { return custom_; }
  const QImage& Strip() const { return strip_; }
  const QPixmap& Image(int index) const { return images_[index]; }

  // Our own strip: numbered markers, blue for the hex field, green for the characters.
  static QImage BuiltInStrip();

 private:
  void Load(const QImage& strip);
  QImage strip_;
  QPixmap images_[kCount];
  bool custom_ = false;
};

}  // namespace engine
