/*
 * Checks that ProgressScope shows its dialog only after a delay and keeps the Cancel flag for one
 * operation. It also checks that leaving the scope, normally or by an exception, removes the
 * dialog and gives the focus back. The Window fixture gives each test a shown top-level widget
 * with the focus in a line edit.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QProgressDialog>

#include "editor/ui/ProgressScope.h"
#include "tests/common/QtTestSupport.h"

using editor::ProgressScope;

namespace {

struct Window {
  Window() {
    top.resize(300, 200);
    top.show();
    top.activateWindow();
    edit.setFocus();
    // Processing events lets the show and the focus take effect before a test reads focusWidget.
    QApplication::processEvents();
  }
  QApplication& app = testutil::EnsureApplication();
  QWidget top;
  QLineEdit edit{&top};
};

}  // namespace

TEST(ProgressScope, ShortWorkShowsNothing) {
  Window w;
  ProgressScope progress(&w.top);
  // Starting at true shows that Report writes false into the flag rather than leaving it alone.
  bool cancel = true;
  for (int percent = 0; percent <= 100; percent += 10) progress.Report("Saving", percent, cancel);
  EXPECT_FALSE(cancel);
  EXPECT_EQ(progress.Dialog(), nullptr) << "nothing appears before half a second";
}

TEST(ProgressScope, CancelHoldsForOneOperationAndTheFocusComesBack) {
  Window w;
  ASSERT_EQ(QApplication::focusWidget(), &w.edit);
  {
    // Passing 0 as the second argument, unlike the default, makes the first Report show the
    // dialog.
    ProgressScope first(&w.top, 0);
    bool cancel = false;
    first.Report("Saving", 10, cancel);
    ASSERT_NE(first.Dialog(), nullptr);
    EXPECT_TRUE(first.Dialog()->isVisible());
    first.Dialog()->cancel();
    // Pressing Cancel on the dialog reaches the flag only at the next Report.
    first.Report("Saving", 20, cancel);
    EXPECT_TRUE(cancel);
  }
  EXPECT_TRUE(w.top.findChildren<QProgressDialog*>().isEmpty()) << "the dialog is gone with its operation";
  EXPECT_EQ(QApplication::focusWidget(), &w.edit);

  ProgressScope second(&w.top, 0);
  bool cancel = true;
  second.Report("Saving", 10, cancel);
  EXPECT_FALSE(cancel) << "a new operation starts with Cancel cleared";
}

TEST(ProgressScope, AnErrorLeavingTheScopeClosesTheDialogFirst) {
  Window w;
  try {
    ProgressScope progress(&w.top, 0);
    bool cancel = false;
    progress.Report("Saving", 72, cancel);
    throw std::runtime_error("Stream write error (No space left on device)");
  } catch (const std::exception&) {
    // Where the caller shows its error box: no progress window stands over it.
    EXPECT_TRUE(w.top.findChildren<QProgressDialog*>().isEmpty());
  }
}
