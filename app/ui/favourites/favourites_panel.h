#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "services/favourites_list.h"

class FavouritesModel;
class FileChooser;
class Prompter;
class QAction;
class QModelIndex;
class QTableView;
class QToolBar;

// The floating favourites panel ("Избранное"): a toolbar and the list of the user's favourite
// replays. It is a tool window of its parent, hidden until shown.
//
// What it needs from the main window comes in through the constructor: the prompter for its
// messages, the file chooser for its file dialogs, the program folder (where "Fav.qvf" lives)
// and the analysis, which it calls with a replay's path (the analysis run alone: the browser's
// quick information, minimap and collection steps are not meant for favourites).
//
// The main window wires:
//   start-up       loadProgramList()
//   shutdown       saveProgramList()
//   F2, "Открыть Избранное (F2)", "Инструменты" -> "Избранное"          toggle()
//   Ctrl+F2, "Добавить файл в Избранное (Ctrl+F2)", "Добавить в избранное"
//                  addEntry(name, browser folder), for a browser row that is not a folder row
//   visibilityChanged(bool)  keeps the pressed state of the "Открыть Избранное" button
// The toolbar's own commands are the public slots below.
class FavouritesPanel : public QWidget {
  Q_OBJECT

 public:
  // Analyses the replay at `path` (bytes of the path).
  using AnalyseFunction = std::function<void(const std::string& path)>;

  // `programFolder` ends in '/'.
  FavouritesPanel(Prompter& prompter, FileChooser& files, std::string programFolder,
                  AnalyseFunction analyse, QWidget* parent = nullptr);
  ~FavouritesPanel() override;

  // Start-up: loads "Fav.qvf" of the program folder when it exists. A file that exists but
  // cannot be read leaves the list empty and is kept: saveProgramList() will not write over it.
  FavouritesLoad loadProgramList();
  // Shutdown: writes the list to "Fav.qvf" of the program folder (also an empty list), replacing
  // the file as a whole. False when it could not be written, or when the file that was there at
  // start-up could not be read and is kept.
  bool saveProgramList();
  std::string programListPath() const;

  // Appends an entry: `name` in `folder` (ending in '/').
  void addEntry(const std::string& name, const std::string& folder);
  // Shows the panel when it is hidden, hides it when it is shown.
  void toggle();

  const FavouritesList& list() const;
  FavouritesModel* model() const { return model_; }
  QTableView* view() const { return view_; }
  QToolBar* toolBar() const { return toolBar_; }
  // The toolbar's actions, left to right.
  QAction* addReplayAction() const { return addReplay_; }
  QAction* removeAction() const { return remove_; }
  QAction* analyseAction() const { return analyse_; }
  QAction* newListAction() const { return newList_; }
  QAction* dropMissingAction() const { return dropMissing_; }
  QAction* saveListAction() const { return saveList_; }
  QAction* loadListAction() const { return loadList_; }
  QAction* closeAction() const { return close_; }

 public slots:
  // "Добавить новый реплей": a replay chosen in a file dialog.
  void addChosenReplay();
  // "Удалить реплей из списка": the selected entry.
  void removeSelected();
  // "Анализировать реплей": the selected entry.
  void analyseSelected();
  // "Новый список": empties the list without a question.
  void newList();
  // "Очистить несуществующие реплеи": the entries whose files are gone.
  void dropMissing();
  // "Сохранить список": to a ".fav" file chosen in a save dialog.
  void saveListAs();
  // "Загрузить список": replaces the list by a ".fav" file chosen in a file dialog.
  void loadList();

 signals:
  // The panel was shown (true) or hidden (false).
  void visibilityChanged(bool visible);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void analyseRow(int row);
  int selectedRow() const;
  void selectRow(int row);
  void tell(const QString& text);

  Prompter& prompter_;
  FileChooser& files_;
  std::string programFolder_;
  AnalyseFunction analyseFunction_;
  // "Fav.qvf" was there at start-up but could not be read: it is not written over.
  bool keepProgramList_ = false;

  FavouritesModel* model_;
  QTableView* view_;
  QToolBar* toolBar_;
  QAction* addReplay_;
  QAction* remove_;
  QAction* analyse_;
  QAction* newList_;
  QAction* dropMissing_;
  QAction* saveList_;
  QAction* loadList_;
  QAction* close_;
};
