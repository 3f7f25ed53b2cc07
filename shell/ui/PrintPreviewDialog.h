#pragma once

#include <QDialog>
#include <QPicture>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QRadioButton;
class QScrollArea;
class QSpinBox;

namespace engine {
class HexGridWidget;
class PrintSettings;
}

namespace shell {

// Edits a control's print options with one page shown as it will print, and
// prints all pages or the shown one.
class PrintPreviewDialog : public QDialog {
  Q_OBJECT

 public:
  PrintPreviewDialog(engine::HexGridWidget& grid, QPrinter& printer, QWidget* parent = nullptr);
  ~PrintPreviewDialog() override;

  // Asks where the job goes (a printer, or a PDF file); false cancels the
  // printing. The default shows the print dialog, or a file dialog for a PDF
  // when no printer is installed.
  std::function<bool(QPrinter&)> chooseOutput;
  // Prints pages first..last (the progress dialog by default).
  std::function<void(int64_t first, int64_t last)> printRange;

  const QPicture* Picture() const { return picture_.get(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void UpdateControls();
  void RenderPreviewPage();
  void ShowPreviewPage();
  // UpdateControls, RenderPreviewPage and ShowPreviewPage; errors are shown.
  bool Refresh(bool report = true);
  void FlagsFromRadios();
  void MarginChanged(QLineEdit* edit);
  void ChooseFont();
  void Setup();
  void Print();
  bool ChooseOutputDefault(QPrinter& printer);

  engine::HexGridWidget& grid_;
  QPrinter& printer_;
  engine::PrintSettings& settings_;
  std::unique_ptr<QPicture> picture_;
  bool updating_ = false;
  bool shown_ = false;

  QLabel* pageLabel_;
  QSpinBox* page_;
  QLabel* pageCount_;
  QSpinBox* zoom_;
  QRadioButton* allPages_;
  QRadioButton* currentPage_;
  QRadioButton* selection_;
  QRadioButton* currentView_;
  QLineEdit* marginTop_;
  QLineEdit* marginLeft_;
  QLineEdit* marginRight_;
  QLineEdit* marginBottom_;
  QCheckBox* colors_;
  QCheckBox* back_;
  QCheckBox* selBold_;
  QLineEdit* header_;
  QLineEdit* footer_;
  QScrollArea* scroll_;
  QLabel* image_;
};

// The printer the print commands share: its setup stays for the session. A
// PDF file when no printer is installed.
QPrinter& SharedPrinter();

// Shows the preview for a control, modally.
void ShowPrintPreview(engine::HexGridWidget& grid, QWidget* parent);

}  // namespace shell
