#include "txdview/ui/ImageView.h"

#include <QPainter>
#include <QWheelEvent>

namespace txdview {

ImageView::ImageView(QWidget* parent) : QWidget(parent) {}

void ImageView::SetImage(const QImage& image) {
  image_ = image;
  UpdateMinimumSize();
  update();
}

void ImageView::SetStretched(bool stretch) {
  stretch_ = stretch;
  UpdateMinimumSize();
  update();
}

void ImageView::SetZoom(int zoom) {
  zoom_ = ClampZoom(zoom);
  UpdateMinimumSize();
  update();
}

// At a zoom factor the scroll box must be able to scroll to every pixel.
void ImageView::UpdateMinimumSize() {
  setMinimumSize(stretch_ || image_.isNull() ? QSize(0, 0) : image_.size() * zoom_);
}

QRect ImageView::PictureRect() const {
  if (image_.isNull()) return {};
  const PlacedRect r = stretch_ ? FitInside(image_.width(), image_.height(), width(), height())
                                : PlaceZoomed(image_.width(), image_.height(), zoom_, width(), height());
  return {r.x, r.y, r.width, r.height};
}

void ImageView::paintEvent(QPaintEvent*) {
  if (image_.isNull()) return;
  QPainter painter(this);
  // Textures are small pixel art: enlarged pixels stay sharp squares.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(PictureRect(), image_);
}

void ImageView::wheelEvent(QWheelEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier)) {
    event->ignore();  // plain wheel scrolls the box
    return;
  }
  event->accept();
  if (const int steps = wheelSteps_.Add(event->angleDelta().y())) emit zoomStepsRequested(steps);
}

}  // namespace txdview
