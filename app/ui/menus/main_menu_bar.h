#pragma once

#include <QObject>
#include <functional>
#include <string>

class QAction;
class QMenu;
class QMenuBar;

// The main window's menu bar: "Папка", "Инструменты", "Настройки" and "Помощь". It holds no state
// of its own but the tick of "Режим быстрого просмотра" and the enabled state of "Коллекция
// реплеев"; what the items do comes in as commands (an empty command leaves its item doing
// nothing).
class MainMenuBar : public QObject {
  Q_OBJECT

 public:
  struct Commands {
    // "Папка"
    std::function<void()> newFolder;
    std::function<void()> findFile;
    std::function<void()> refresh;
    // "Инструменты"
    std::function<void()> collection;
    std::function<void()> favourites;
    std::function<void()> explorer;
    std::function<void()> companion;
    std::function<void(const std::string& url)> openWebPage;
    std::function<void()> pingStatistics;
    // "Настройки": the options dialog on page 0 to 5.
    std::function<void(int page)> options;
    std::function<void(bool on)> quickView;
    // "Помощь"
    std::function<void(const char* page)> helpPage;
    std::function<void()> reportError;
    std::function<void()> about;
  };

  MainMenuBar(QMenuBar* bar, Commands commands);

  QMenu* folderMenu() const { return folderMenu_; }
  QMenu* toolsMenu() const { return toolsMenu_; }
  QMenu* optionsMenu() const { return optionsMenu_; }
  QMenu* helpMenu() const { return helpMenu_; }
  QAction* collectionAction() const { return collection_; }
  QAction* quickViewAction() const { return quickView_; }
  // The item of `menu` (or of its submenus) captioned `text`; null when there is none.
  static QAction* Find(QMenu* menu, const QString& text);

  // Sets the tick of "Режим быстрого просмотра" without acting on it.
  void setQuickView(bool on);

 private:
  Commands commands_;
  QMenu* folderMenu_;
  QMenu* toolsMenu_;
  QMenu* optionsMenu_;
  QMenu* helpMenu_;
  QAction* collection_;
  QAction* quickView_;
};
