#pragma once

#include <QDialog>
#include <QEventLoop>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <cstdlib>

#include "tests/common/ModalScript.h"

// Steps for the dump dialogs, on top of the shared modal script.
namespace dumptest {

using Step = testutil::ModalScript::Step;

// With DV_DUMP_PREVIEW_MS set (to look at the dialogs under a real
// display), each dialog stays up that long before its step acts.
inline Step Shown(Step then) {
  return [then](QWidget* modal) {
    if (const char* ms = std::getenv("DV_DUMP_PREVIEW_MS")) {
      QEventLoop wait;
      QTimer::singleShot(std::atoi(ms), &wait, &QEventLoop::quit);
      wait.exec();
    }
    then(modal);
  };
}

inline Step Choose(const char* radio, Step then) {
  return [=](QWidget* modal) {
    modal->findChild<QRadioButton*>(radio)->click();
    then(modal);
  };
}

// Makes the first tree entry whose text starts with prefix the current one.
inline Step Pick(const QString& prefix, Step then) {
  return [=](QWidget* modal) {
    auto* tree = modal->findChild<QTreeWidget*>(QStringLiteral("Tree"));
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
      if ((*it)->text(0).startsWith(prefix)) {
        tree->setCurrentItem(*it);
        break;
      }
    }
    then(modal);
  };
}

// Runs check on the dialog, then goes on.
inline Step Check(std::function<void(QWidget*)> check, Step then) {
  return [=](QWidget* modal) {
    check(modal);
    then(modal);
  };
}

}  // namespace dumptest
