#include <gtest/gtest.h>

#include <cstdlib>

// Test programs never need a display: Qt's offscreen platform is chosen
// unless the caller picked another one (e.g. xcb to watch a test).
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
