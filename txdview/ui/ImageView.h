#pragma once

#include <QImage>
#include <QWidget>

namespace txdview {

// The texture picture: shown centred at its size, or stretched to fill the
// widget without keeping proportions.
class ImageView : public QWidget {
  Q_OBJECT
 public:
  explicit ImageView(QWidget* parent = nullptr);

  void setImage(const QImage& image);
  const QImage& image() const { return image_; }
  void setStretch(bool stretch);
  bool stretch() const { return stretch_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void updateMinimumSize();

  QImage image_;
  bool stretch_ = false;
};

}  // namespace txdview
