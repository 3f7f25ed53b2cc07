/*
 * Drives calc::TfrmCalculator through its public members CmdLine, Box and catbut: a test types
 * into the command line, sends Return with QTest, clicks buttons or renders the list, then
 * compares the rows with text built by calc::MakeHistoryLine. App() creates one QApplication on
 * its first call and every test shares it. Each fixture builds a fresh frame, sizes it and calls
 * CreateCalculator. Here a Return release on its own is enough to run a line.
 */
#include "core/CalcHistory.h"
#include "ui/CalculatorFrame.h"
#include "ui/CategoryButtons.h"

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
  // argc and argv are static because QApplication keeps referring to them while it lives; the
  // single application is made on the first call only.
  static int argc = 1;
  static char name[] = "calc_ui_tests";
  static char* argv[] = {name, nullptr};
  // Never destroyed: tearing Qt down in exit handlers, after its input
  // devices' owners are gone, crashes under the sanitizers.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

class CalculatorFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    frame = std::make_unique<calc::TfrmCalculator>();
    frame->resize(200, 500);
    frame->CreateCalculator();
  }

  QStringList History() const {
    QStringList lines;
    for (int i = 0; i < frame->Box->count(); ++i) lines << frame->Box->item(i)->text();
    return lines;
  }

  static QString Line(int kind, const QString& text) {
    // Expected rows come from calc::MakeHistoryLine, so the comparisons hold whatever way a row
    // encodes its kind.
    return QString::fromStdString(calc::MakeHistoryLine(kind, text.toStdString()));
  }

  void Enter(const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    frame->CmdLine->setText(text);
    QTest::keyRelease(frame->CmdLine, Qt::Key_Return, modifiers);
  }

  calc::GradientButton* ButtonCaptioned(const QString& caption) const {
    for (auto* button : frame->catbut->findChildren<calc::GradientButton*>())
      if (button->text() == caption) return button;
    return nullptr;
  }

  std::unique_ptr<calc::TfrmCalculator> frame;
};

TEST_F(CalculatorFrameTest, EnterRunsTheLineAndKeepsItSelected) {
  Enter("2**10");
  // One run adds four rows: the input as kind 4, then 1024 as binary (kind 7, a one and ten
  // zeros), hex (kind 6) and decimal (kind 5).
  EXPECT_EQ(History(), QStringList({Line(4, "2**10"), Line(7, "10000000000"), Line(6, "400"), Line(5, "1024")}));
  // The entered text stays in the command line, selected. The list selects no row but makes the
  // last one, row 3, current.
  EXPECT_EQ(frame->CmdLine->selectedText(), "2**10");
  EXPECT_TRUE(frame->Box->selectedItems().isEmpty());
  EXPECT_EQ(frame->Box->currentRow(), 3);

  Enter("-1");
  // -1 is displayed as a 64-bit two's complement pattern: sixty-four ones and sixteen F digits.
  EXPECT_EQ(History().mid(4), QStringList({Line(4, "-1"), Line(7, QString(64, '1')),
                                           Line(6, "FFFFFFFFFFFFFFFF"), Line(5, "-1")}));
}

TEST_F(CalculatorFrameTest, OnlyPlainEnterRuns) {
  Enter("1", Qt::ShiftModifier);
  Enter("1", Qt::ControlModifier);
  Enter("1", Qt::AltModifier);
  frame->CmdLine->setText("1");
  QTest::keyRelease(frame->CmdLine, Qt::Key_A);
  EXPECT_EQ(frame->Box->count(), 0);

  // Enter released in the history list runs the command line too.
  QTest::keyRelease(frame->Box, Qt::Key_Enter, Qt::KeypadModifier);
  // The refused attempts left "1" in the command line, so this run adds its four rows.
  EXPECT_EQ(frame->Box->count(), 4);
}

TEST_F(CalculatorFrameTest, ErrorsAndCommands) {
  Enter("");
  // An empty line is still echoed, followed by its syntax error as a kind 2 row.
  EXPECT_EQ(History(), QStringList({Line(4, ""), Line(2, "Syntax error.")}));
  frame->Box->clear();

  Enter("x = 3");
  Enter("list");
  EXPECT_EQ(frame->CmdLine->text(), "");
  // Variables are listed as name=value with two decimals in the system locale, so the decimal
  // separator follows the machine's settings.
  EXPECT_EQ(History().last(), Line(3, "x=" + QLocale::system().toString(3.0, 'f', 2)));
  Enter("clear");
  EXPECT_EQ(frame->CmdLine->text(), "");
  const int count = frame->Box->count();
  Enter("list");
  // After clear, list finds nothing and adds just one row.
  EXPECT_EQ(frame->Box->count(), count + 1);
  EXPECT_EQ(History().last(), Line(3, "No variable defined"));
}

TEST_F(CalculatorFrameTest, ButtonsInsertIntoTheCommandLine) {
  frame->show();
  frame->CmdLine->setText("2*");
  calc::GradientButton* sin = ButtonCaptioned("sin");
  ASSERT_NE(sin, nullptr);
  sin->click();
  // A function button inserts its name and "(" at the cursor, and the cursor then sits after them,
  // at 6.
  EXPECT_EQ(frame->CmdLine->text(), "2*sin(");
  EXPECT_EQ(frame->CmdLine->cursorPosition(), 6);

  ButtonCaptioned("&&")->click();
  EXPECT_EQ(frame->CmdLine->text(), "2*sin(&");
  ButtonCaptioned("list")->click();
  EXPECT_EQ(frame->CmdLine->text(), "list");
  EXPECT_EQ(frame->Box->count(), 0);  // the command still waits for Enter
  EXPECT_EQ(ButtonCaptioned("cotgh")->toolTip(), QString::fromUtf8("hyperbolický cotangens"));
}

TEST_F(CalculatorFrameTest, CategoriesStartCollapsed) {
  frame->show();
  EXPECT_EQ(frame->catbut->height(), 149);
  const auto headers = frame->catbut->findChildren<QToolButton*>();
  ASSERT_EQ(headers.size(), 8);
  for (auto* header : headers) EXPECT_FALSE(header->isChecked());
  EXPECT_FALSE(ButtonCaptioned("sin")->isVisible());
  headers[1]->click();
  EXPECT_TRUE(ButtonCaptioned("sin")->isVisible());
}

TEST_F(CalculatorFrameTest, DoubleClickEditsALineIntoTheCommandLine) {
  Enter("2**10");
  Enter("7");  // lines 0-3 and 4-7
  frame->Box->setCurrentRow(4);
  frame->Box->item(4)->setSelected(true);

  QString prompt, title, initial;
  // BoxDblClick opens a modal input dialog and waits in that dialog's event loop. The zero-delay
  // timer fires inside that loop, so it can read the dialog and accept a new text.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    prompt = dialog->labelText();
    title = dialog->windowTitle();
    initial = dialog->textValue();
    dialog->setTextValue("7*6");
    dialog->accept();
  });
  frame->BoxDblClick();
  // The prompt names row 4, the input row of "7", and the dialog opens with that row's text.
  EXPECT_EQ(prompt, "Line #4");
  EXPECT_EQ(title, "Calculator");
  EXPECT_EQ(initial, "7");
  EXPECT_EQ(frame->CmdLine->text(), "7*6");
  EXPECT_EQ(frame->Box->count(), 8);  // edited, not run
}

// The painted colours of each line kind, read back from a rendering.
TEST_F(CalculatorFrameTest, LinesArePaintedByKind) {
  frame->Box->addItem(Line(4, "1/0"));
  frame->Box->addItem(Line(2, "Floating point division by zero"));
  frame->Box->addItem(Line(3, "x=1.00"));
  frame->Box->addItem(Line(5, "1024"));
  frame->show();
  QImage image(frame->Box->viewport()->size(), QImage::Format_RGB32);
  frame->Box->viewport()->render(&image);

  auto rowRect = [&](int row) { return frame->Box->visualItemRect(frame->Box->item(row)); };
  EXPECT_EQ(rowRect(0).height(), 17);
  // Background far right of the text.
  EXPECT_EQ(image.pixelColor(rowRect(0).right() - 2, rowRect(0).center().y()), QColor(0xFF, 0xEF, 0xDF));
  EXPECT_EQ(image.pixelColor(rowRect(2).right() - 2, rowRect(2).center().y()), QColor(0xC0, 0xDC, 0xC0));
  EXPECT_EQ(image.pixelColor(rowRect(3).right() - 2, rowRect(3).center().y()), QColor(0xFF, 0xFF, 0xE1));

  // True when any pixel of the row, from 30 columns past its left edge, satisfies the predicate.
  auto hasPixel = [&](int row, auto predicate) {
    const QRect r = rowRect(row);
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left() + 30; x < r.right(); ++x)
        if (predicate(image.pixelColor(x, y))) return true;
    return false;
  };
  // The error row (kind 2) paints strongly red pixels; the decimal row does not.
  EXPECT_TRUE(hasPixel(1, [](QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; }));
  EXPECT_FALSE(hasPixel(3, [](QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; }));
}

}  // namespace
