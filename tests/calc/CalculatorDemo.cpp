// Opens the calculator panel at its side-panel width with a history that
// holds every line kind, one category opened; for looking at it by eye.
#include "calc/ui/CalculatorPanel.h"
#include "calc/ui/CategoryButtons.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QLabel>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Calculator"));
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* header = new QLabel(QStringLiteral(" Calculator"), &window);
  header->setStyleSheet(QStringLiteral("background: #d8d8d8; font-weight: bold; padding: 2px;"));
  layout->addWidget(header);
  auto* panel = new calc::CalculatorPanel(&window);
  layout->addWidget(panel);
  panel->CreateCalculator();
  for (const char* line : {"2**10", "-1", "x = 0.5", "list", "1/0", "sin(90`) + pi", "1.5e-7", "2**63 - 1024"})
    panel->ExecuteLine(QString::fromUtf8(line));
  panel->HistoryList()->item(9)->setSelected(true);
  panel->CommandLine()->setText(QStringLiteral("2*sin("));
  panel->Categories()->Headers()[1]->click();
  window.resize(200, 600);
  window.move(0, 0);
  window.show();
  return app.exec();
}
