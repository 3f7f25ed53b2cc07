#pragma once

#include <QAbstractScrollArea>

#include "DocumentBuffer.h"

// The hex-grid control. The document and all its rules live in the plain C++
// DocumentBuffer; this widget shows it and maps the document's hooks to Qt
// (repaint, busy cursor, change signal).
class TCustomMPDatavisor : public QAbstractScrollArea, public engine::DocumentBuffer {
  Q_OBJECT

 public:
  explicit TCustomMPDatavisor(QWidget* parent = nullptr);
  ~TCustomMPDatavisor() override;

 signals:
  // OnChange: after a new document and after a load.
  void changed();

 protected:
  void Changed() override;
  void ShowBusyCursor() override;
  void RestoreCursor() override;
  void Invalidate() override;
  void RowsLaidOut() override;

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  int RowHeight() const;
  int VisibleRows() const;
  static constexpr int kBytesPerRow = 16;
};
