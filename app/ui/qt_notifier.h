#pragma once

#include "services/notifier.h"

class ProgramTray;
class QWidget;

// The window's notices: a message of the tray icon while the window is hidden or minimised and
// the desktop has a notification area, otherwise a message box that waits for nobody (the window
// goes on; the box closes itself when the user closes it).
class QtNotifier : public Notifier {
 public:
  // `window` owns the boxes; `tray` may be null (no tray yet).
  QtNotifier(QWidget* window, ProgramTray* tray) : window_(window), tray_(tray) {}
  void setTray(ProgramTray* tray) { tray_ = tray; }

  void Notify(const PromptRequest& notice) override;

 private:
  QWidget* window_;
  ProgramTray* tray_;
};
