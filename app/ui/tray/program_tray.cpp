/*
 * Gives the main window a tray icon when the desktop offers a tray: its menu and a double click
 * restore the window, and an event filter on the window hides it whenever it is minimised. Without
 * a tray icon_ stays null, so MinimiseToTray falls back to the task bar, ShowMessage returns false
 * and the filter does nothing.
 */
#include "program_tray.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>

ProgramTray::ProgramTray(QMainWindow* window) : QObject(window), window_(window) {
  menu_ = new QMenu(window);
  open_ = menu_->addAction(tr("Открыть"), this, &ProgramTray::Restore);
  // The action emits exitRequested itself; the owner of the tray decides how the program ends.
  exit_ = menu_->addAction(tr("Выход"), this, &ProgramTray::exitRequested);
  if (QSystemTrayIcon::isSystemTrayAvailable()) {
    icon_ = new QSystemTrayIcon(this);
    QIcon picture = window->windowIcon();
    // A window without an icon shows the style's computer icon in the tray.
    if (picture.isNull()) picture = qApp->style()->standardIcon(QStyle::SP_ComputerIcon);
    icon_->setIcon(picture);
    icon_->setToolTip("Quorvel");
    icon_->setContextMenu(menu_);
    connect(icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
              if (reason == QSystemTrayIcon::DoubleClick) Restore();
            });
    icon_->show();
  }
  // The filter is installed in both cases; it acts only while icon_ exists.
  window->installEventFilter(this);
}

void ProgramTray::MinimiseToTray() {
  if (icon_ != nullptr) {
    window_->hide();
  } else {
    window_->showMinimized();
  }
}

void ProgramTray::Restore() {
  window_->showMaximized();
  window_->raise();
  window_->activateWindow();
}

bool ProgramTray::ShowMessage(const QString& title, const QString& text) {
  if (icon_ == nullptr) return false;
  icon_->showMessage(title, text, QSystemTrayIcon::Warning);
  return true;
}

bool ProgramTray::eventFilter(QObject* watched, QEvent* event) {
  // A window minimised by the user leaves the task bar; only the tray icon remains.
  if (watched == window_ && event->type() == QEvent::WindowStateChange && icon_ != nullptr &&
      window_->isMinimized()) {
    // Hiding waits for the event loop, after the state change has been handled; the check is
    // repeated in case the window was restored meanwhile. With the window as context, the call is
    // dropped if the window is gone.
    QTimer::singleShot(0, window_, [this] {
      if (window_->isMinimized()) window_->hide();
    });
  }
  return QObject::eventFilter(watched, event);
}
