#pragma once

#include <QImage>
#include <QWidget>

#include "txdview/core/ViewScale.h"

namespace txdview {

// The texture picture: centred at a whole zoom factor (nearest neighbour),
// or stretched to fill the widget with its proportions kept. Ctrl+wheel
// asks for zoom steps; the window decides what they do.
class ImageView : public QWidget {
  Q_OBJECT
 public:
  explicit ImageView(QWidget* parent = nullptr);

  void SetImage(const QImage& image);
  const QImage& Image() const { return image_; }
  void SetStretched(bool stretch);
  bool Stretched() const { return stretch_; }
  void SetZoom(int zoom);
  int Zoom() const { return zoom_; }
  // Where the picture is drawn, in widget coordinates.
  QRect PictureRect() const;

 signals:
  void zoomStepsRequested(int steps);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void UpdateMinimumSize();

  QImage image_;
  bool stretch_ = false;
  int zoom_ = 1;
  WheelZoomSteps wheelSteps_;
};

}  // namespace txdview
