#pragma once

#include <QApplication>

namespace testsupport {

// The one application object of a test program of windows, on the offscreen platform: made by
// the first test that needs it, kept until the program ends.
inline void StartOffscreenApplication() {
  if (qApp != nullptr) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "quorvel-tests";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

}  // namespace testsupport
