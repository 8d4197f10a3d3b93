#pragma once

#include <QObject>
#include <QString>

class QAction;
class QMainWindow;
class QMenu;
class QSystemTrayIcon;

// The program's icon in the desktop's notification area, with the menu "Открыть" and "Выход".
// Where the desktop has no notification area there is no icon, and the window stays a normal
// window: minimised, it stays in the task bar.
class ProgramTray : public QObject {
  Q_OBJECT

 public:
  explicit ProgramTray(QMainWindow* window);

  bool available() const { return icon_ != nullptr; }
  QMenu* menu() const { return menu_; }
  QAction* openAction() const { return open_; }
  QAction* exitAction() const { return exit_; }

  // Minimises the window into the tray (into the task bar without a tray).
  void MinimiseToTray();
  // "Открыть" and a double click on the icon: the window shown again, maximised.
  void Restore();
  // A message of the icon, shown by the desktop beside it; false without an icon.
  bool ShowMessage(const QString& title, const QString& text);

 signals:
  // "Выход": the program is to end with exit code -1.
  void exitRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QMainWindow* window_;
  QSystemTrayIcon* icon_ = nullptr;
  QMenu* menu_;
  QAction* open_;
  QAction* exit_;
};
