#include "txdview/ui/ImageView.h"

#include <QPainter>

namespace txdview {

ImageView::ImageView(QWidget* parent) : QWidget(parent) {}

void ImageView::setImage(const QImage& image) {
  image_ = image;
  updateMinimumSize();
  update();
}

void ImageView::setStretch(bool stretch) {
  stretch_ = stretch;
  updateMinimumSize();
  update();
}

// At natural size the scroll box must be able to scroll to every pixel.
void ImageView::updateMinimumSize() { setMinimumSize(stretch_ || image_.isNull() ? QSize(0, 0) : image_.size()); }

void ImageView::paintEvent(QPaintEvent*) {
  if (image_.isNull()) return;
  QPainter painter(this);
  if (stretch_) {
    painter.drawImage(rect(), image_);
  } else {
    const QPoint topLeft((width() - image_.width()) / 2, (height() - image_.height()) / 2);
    painter.drawImage(topLeft, image_);
  }
}

}  // namespace txdview
