#pragma once

#include "prompt.h"

// Tells the user something without waiting for an answer. What a timer finds is told this way:
// a box that waits would stop the timer until the user is back (never, while the window is in
// the tray). The window shows a notice beside itself, or a message of its tray icon while it is
// hidden; tests record what is told.
class Notifier {
 public:
  virtual ~Notifier() = default;
  // Tells `notice`: its text, caption, icon and details (its buttons and answers do not count).
  virtual void Notify(const PromptRequest& notice) = 0;
};
