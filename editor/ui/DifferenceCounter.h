#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>

namespace engine {
class EditorHexGrid;
}

namespace editor {

// Counts the differing bytes of two compared documents a slice at a time
// between events, starting again whenever either document changes, and
// reports the count as a status text ("…" while counting).
class DifferenceCounter : public QObject {
  Q_OBJECT

 public:
  static constexpr int64_t kSliceBytes = int64_t{32} << 20;

  explicit DifferenceCounter(QObject* parent = nullptr);

  // Starts counting between the two; no partner stops it.
  void Compare(engine::EditorHexGrid* mine, engine::EditorHexGrid* partner);
  bool Counting() const { return timer_.isActive(); }
  const QString& Text() const { return text_; }

 signals:
  void textChanged(const QString& text);

 private:
  void Restart();
  void Step();
  void SetText(const QString& text);

  engine::EditorHexGrid* mine_ = nullptr;
  engine::EditorHexGrid* partner_ = nullptr;
  QMetaObject::Connection mineChanged_;
  QMetaObject::Connection partnerChanged_;
  QTimer timer_;
  int64_t done_ = 0;
  int64_t count_ = 0;
  QString text_;
};

}  // namespace editor
