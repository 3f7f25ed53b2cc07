#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/ui/AppSettings.h"
#include "editor/ui/EditorWindow.h"
#include "tests/common/QtTestSupport.h"
#include "tests/common/TempDir.h"

// Document windows on files of a temporary folder, with fresh settings.
class EditorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    testutil::EnsureApplication();
    editor::AppSettings().clear();
  }
  // A shown window on a new file of the folder.
  std::unique_ptr<editor::EditorWindow> OpenWindow(const std::string& name, const std::string& content) {
    testutil::WriteFile(dir / name, content);
    auto window = std::make_unique<editor::EditorWindow>();
    window->show();
    window->LoadDocument(QString::fromStdString((dir / name).string()));
    return window;
  }
  testutil::TempDir dir;
};
