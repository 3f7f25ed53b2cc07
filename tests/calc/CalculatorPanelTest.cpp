/*
 * Exercises calc::CalculatorPanel through its accessors CommandLine(), HistoryList() and
 * Categories(). Each test sets text, sends real key events with QTest, clicks buttons or renders
 * the list, then compares rows with text from calc::MakeHistoryLine. One QApplication, created on
 * the first App() call, serves every test, and each fixture builds, sizes and initialises a fresh
 * panel. Entering a line takes both the press and the release of Return, as one test checks by
 * sending a lone release.
 */
#include "calc/core/CalcHistory.h"
#include "calc/ui/CalculatorPanel.h"
#include "calc/ui/CategoryButtons.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

// fontconfig keeps a few caches for the life of the process; they are not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

QApplication& App() {
  // QApplication keeps referring to argc and argv, so both live in statics; the application is
  // created once, on the first call.
  static int argc = 1;
  static char name[] = "calc_ui_tests";
  static char* argv[] = {name, nullptr};
  // Never destroyed: tearing Qt down in exit handlers, after its input
  // devices' owners are gone, crashes under the sanitizers.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

class CalculatorPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    panel = std::make_unique<calc::CalculatorPanel>();
    panel->resize(200, 500);
    panel->CreateCalculator();
  }

  QStringList History() const {
    QStringList lines;
    for (int i = 0; i < panel->HistoryList()->count(); ++i) lines << panel->HistoryList()->item(i)->text();
    return lines;
  }

  // Kinds by number: the numbers are what history lines store.
  static QString Line(int kind, const QString& text) {
    return QString::fromStdString(calc::MakeHistoryLine(static_cast<calc::LineKind>(kind), text.toStdString()));
  }

  void Enter(const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    panel->CommandLine()->setText(text);
    // Both press and release are sent, because a release whose press the command line never saw
    // runs nothing.
    QTest::keyPress(panel->CommandLine(), Qt::Key_Return, modifiers);
    QTest::keyRelease(panel->CommandLine(), Qt::Key_Return, modifiers);
  }

  calc::GradientButton* ButtonCaptioned(const QString& caption) const {
    for (auto* button : panel->Categories()->Buttons())
      if (button->text() == caption) return button;
    return nullptr;
  }

  std::unique_ptr<calc::CalculatorPanel> panel;
};

TEST_F(CalculatorPanelTest, EnterRunsTheLineAndKeepsItSelected) {
  Enter("2**10");
  // A run appends the input row (kind 4), then 1024 as binary (kind 7), hex (kind 6, "400") and
  // decimal (kind 5).
  EXPECT_EQ(History(), QStringList({Line(4, "2**10"), Line(7, "10000000000"), Line(6, "400"), Line(5, "1024")}));
  EXPECT_EQ(panel->CommandLine()->selectedText(), "2**10");
  EXPECT_TRUE(panel->HistoryList()->selectedItems().isEmpty());
  // No list row is selected, but the current row is the last one added, 3. The command line keeps
  // its text, selected.
  EXPECT_EQ(panel->HistoryList()->currentRow(), 3);

  Enter("-1");
  // -1 appears in 64-bit two's complement: 64 binary ones and sixteen F hex digits.
  EXPECT_EQ(History().mid(4), QStringList({Line(4, "-1"), Line(7, QString(64, '1')),
                                           Line(6, "FFFFFFFFFFFFFFFF"), Line(5, "-1")}));
}

TEST_F(CalculatorPanelTest, OnlyPlainEnterRuns) {
  Enter("1", Qt::ShiftModifier);
  Enter("1", Qt::ControlModifier);
  Enter("1", Qt::AltModifier);
  panel->CommandLine()->setText("1");
  QTest::keyRelease(panel->CommandLine(), Qt::Key_A);
  EXPECT_EQ(panel->HistoryList()->count(), 0);

  // Enter in the history list runs the command line too.
  QTest::keyPress(panel->HistoryList(), Qt::Key_Enter, Qt::KeypadModifier);
  QTest::keyRelease(panel->HistoryList(), Qt::Key_Enter, Qt::KeypadModifier);
  // The four rows come from the "1" still in the command line, left there by the refused attempts.
  EXPECT_EQ(panel->HistoryList()->count(), 4);
}

TEST_F(CalculatorPanelTest, TheReleaseOfAnEnterPressedElsewhereRunsNothing) {
  // A dialog closed with Enter hands the focus back before the key comes up.
  panel->CommandLine()->setText("");
  // Had this release been acted on, the empty line would add two rows, the input and a syntax
  // error, as ErrorsAndCommands shows.
  QTest::keyRelease(panel->CommandLine(), Qt::Key_Return);
  EXPECT_EQ(panel->HistoryList()->count(), 0);
}

TEST_F(CalculatorPanelTest, ErrorsAndCommands) {
  Enter("");
  EXPECT_EQ(History(), QStringList({Line(4, ""), Line(2, "Syntax error.")}));
  panel->HistoryList()->clear();

  Enter("x = 3");
  Enter("list");
  EXPECT_EQ(panel->CommandLine()->text(), "");
  // list writes name=value with two decimals formatted by the system locale, and both commands
  // leave the command line empty.
  EXPECT_EQ(History().last(), Line(3, "x=" + QLocale::system().toString(3.0, 'f', 2)));
  Enter("clear");
  EXPECT_EQ(panel->CommandLine()->text(), "");
  const int count = panel->HistoryList()->count();
  Enter("list");
  // After clear, list has nothing to show and adds a single row.
  EXPECT_EQ(panel->HistoryList()->count(), count + 1);
  EXPECT_EQ(History().last(), Line(3, "No variable defined"));
}

TEST_F(CalculatorPanelTest, ButtonsInsertIntoTheCommandLine) {
  panel->show();
  panel->CommandLine()->setText("2*");
  calc::GradientButton* sin = ButtonCaptioned("sin");
  ASSERT_NE(sin, nullptr);
  sin->click();
  EXPECT_EQ(panel->CommandLine()->text(), "2*sin(");
  // The function button inserts "sin(" at the cursor and leaves the cursor after it, at position
  // 6.
  EXPECT_EQ(panel->CommandLine()->cursorPosition(), 6);

  // The button captioned "&&" inserts a single "&".
  ButtonCaptioned("&&")->click();
  EXPECT_EQ(panel->CommandLine()->text(), "2*sin(&");
  ButtonCaptioned("list")->click();
  EXPECT_EQ(panel->CommandLine()->text(), "list");
  EXPECT_EQ(panel->HistoryList()->count(), 0);  // the command still waits for Enter
  EXPECT_EQ(ButtonCaptioned("cotgh")->toolTip(), QString::fromUtf8("hyperbolický cotangens"));
}

TEST_F(CalculatorPanelTest, CategoriesStartCollapsed) {
  panel->show();
  EXPECT_EQ(panel->Categories()->height(), 149);
  const auto& headers = panel->Categories()->Headers();
  ASSERT_EQ(headers.size(), 8);
  for (auto* header : headers) EXPECT_FALSE(header->isChecked());
  EXPECT_FALSE(ButtonCaptioned("sin")->isVisible());
  headers[1]->click();
  EXPECT_TRUE(ButtonCaptioned("sin")->isVisible());
}

TEST_F(CalculatorPanelTest, DoubleClickEditsALineIntoTheCommandLine) {
  Enter("2**10");
  Enter("7");  // lines 0-3 and 4-7
  panel->HistoryList()->setCurrentRow(4);
  panel->HistoryList()->item(4)->setSelected(true);

  QString prompt, title, initial;
  // The input dialog is modal, so RecallHistoryLine returns only after it closes. The zero-delay
  // timer fires inside the dialog's event loop to read the dialog and accept it.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    prompt = dialog->labelText();
    title = dialog->windowTitle();
    initial = dialog->textValue();
    dialog->setTextValue("7*6");
    dialog->accept();
  });
  panel->RecallHistoryLine();
  // The prompt names the current row, 4, which is the input row of "7", and the dialog opens with
  // that row's text.
  EXPECT_EQ(prompt, "Line #4");
  EXPECT_EQ(title, "Calculator");
  EXPECT_EQ(initial, "7");
  EXPECT_EQ(panel->CommandLine()->text(), "7*6");
  EXPECT_EQ(panel->HistoryList()->count(), 8);  // edited, not run
}

// The painted colours of each line kind, read back from a rendering.
TEST_F(CalculatorPanelTest, LinesArePaintedByKind) {
  panel->HistoryList()->addItem(Line(4, "1/0"));
  panel->HistoryList()->addItem(Line(2, "Floating point division by zero"));
  panel->HistoryList()->addItem(Line(3, "x=1.00"));
  panel->HistoryList()->addItem(Line(5, "1024"));
  panel->show();
  QImage image(panel->HistoryList()->viewport()->size(), QImage::Format_RGB32);
  panel->HistoryList()->viewport()->render(&image);

  auto rowRect = [&](int row) { return panel->HistoryList()->visualItemRect(panel->HistoryList()->item(row)); };
  EXPECT_EQ(rowRect(0).height(), 17);
  // Background far right of the text.
  EXPECT_EQ(image.pixelColor(rowRect(0).right() - 2, rowRect(0).center().y()), QColor(0xFF, 0xEF, 0xDF));
  EXPECT_EQ(image.pixelColor(rowRect(2).right() - 2, rowRect(2).center().y()), QColor(0xC0, 0xDC, 0xC0));
  EXPECT_EQ(image.pixelColor(rowRect(3).right() - 2, rowRect(3).center().y()), QColor(0xFF, 0xFF, 0xE1));

  // Scans the whole row for a matching pixel, starting 30 columns in from its left edge.
  auto hasPixel = [&](int row, auto predicate) {
    const QRect r = rowRect(row);
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left() + 30; x < r.right(); ++x)
        if (predicate(image.pixelColor(x, y))) return true;
    return false;
  };
  // Only the error row (kind 2) paints strongly red pixels; the decimal result row has none.
  EXPECT_TRUE(hasPixel(1, [](QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; }));
  EXPECT_FALSE(hasPixel(3, [](QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; }));
}

}  // namespace
