// main() for the desktop program's tests: one QApplication for the whole run. Listing the
// tests needs no display, so it makes none.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <string_view>

#ifndef ORVANE_TEST_QPA_PLATFORM
#error "define ORVANE_TEST_QPA_PLATFORM: the Qt platform to use when none is set, or \"\""
#endif

namespace {

// The skip code ctest is told about: no display to draw on.
constexpr int kSkipped = 77;

bool HasDisplay() {
  return !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
         !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();

  // A platform from the environment wins, so that the same tests can run on a desktop.
  constexpr std::string_view kPlatform = ORVANE_TEST_QPA_PLATFORM;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !kPlatform.empty()) {
    qputenv("QT_QPA_PLATFORM", QByteArray(kPlatform.data(), kPlatform.size()));
  }
  if (!HasDisplay()) {
    std::fprintf(stderr, "No display to draw on (run under xvfb-run): skipped.\n");
    return kSkipped;
  }
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
