#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Test programs never need a display: Qt's offscreen platform is chosen
// unless the caller picked another one (e.g. xcb to watch a test).
// Stored settings go to a private folder, never the user's own.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::string config = (std::filesystem::temp_directory_path() / "dvtest-config-XXXXXX").string();
  const bool ownConfig = mkdtemp(config.data()) != nullptr;
  if (ownConfig) setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  if (ownConfig) {
    std::error_code ec;
    std::filesystem::remove_all(config, ec);
  }
  return result;
}
