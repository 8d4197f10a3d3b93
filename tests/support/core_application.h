#pragma once

#include <QCoreApplication>

namespace testsupport {

// The one application object of a test program without windows (translations need one): made by
// the first test that needs it, kept until the program ends.
inline void StartCoreApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  static int argc = 1;
  static char name[] = "quorvel-tests";
  static char* argv[] = {name, nullptr};
  new QCoreApplication(argc, argv);
}

}  // namespace testsupport
