#pragma once

#include <QWidget>
#include <functional>
#include <string>

class FinderLabel;
class FolderChooser;
class QCheckBox;
class QLineEdit;
class QListView;
class QPushButton;
class QToolButton;
class SearchLabel;
class SearchResultModel;

// The floating search panel: finds the replays whose file names contain a text, in a folder or
// its whole tree, and lists them; a double click on a result's link line shows its folder in the
// file browser and analyses it. It is a tool window of its parent, hidden until opened.
//
// The search runs on the window's thread; between folders the window handles its events, so the
// user can press "Стоп" (the search then lists what it found until then), scroll and work on.
// The panel must not be deleted while a search runs (isSearching()); deleteLater() waits for it.
//
// What it needs from the main window comes in through the constructor: the folder chooser of
// the browse button and two callbacks. The main window wires:
//   Ctrl+F, "Найти файл (Ctrl+F)", "Папка" -> "Найти файл"   open(the browser's folder)
//   the mass-rename listing                                  finderLabel() as its finder label
class SearchPanel : public QWidget {
  Q_OBJECT

 public:
  struct Callbacks {
    // The file browser shows `folder` (bytes of the path, ending in '/').
    std::function<void(const std::string& folder)> goToFolder;
    // Analyses the replay at `path`.
    std::function<void(const std::string& path)> analyse;
  };

  SearchPanel(FolderChooser& folders, Callbacks callbacks, QWidget* parent = nullptr);
  ~SearchPanel() override;

  // Shows the panel with `folder` (the browser's current folder) in the folder field. The search
  // starts only with "Найти".
  void open(const std::string& folder);

  // The label "Где ищем:": the finder's label, whose tag is the stop mark.
  FinderLabel& finderLabel();
  bool isSearching() const { return searching_; }

  SearchLabel* statusLabel() const { return statusLabel_; }
  QLineEdit* folderField() const { return folderField_; }
  QToolButton* chooseButton() const { return chooseButton_; }
  QLineEdit* textField() const { return textField_; }
  QCheckBox* subFolders() const { return subFolders_; }
  QListView* resultView() const { return resultView_; }
  SearchResultModel* results() const { return results_; }
  QPushButton* findButton() const { return findButton_; }
  QPushButton* stopButton() const { return stopButton_; }
  QPushButton* closeButton() const { return closeButton_; }

 public slots:
  // "Найти": runs the search and lists what it found. Does nothing while a search runs.
  void startSearch();
  // "Стоп": the running search ends at the next folder it would enter.
  void stopSearch();
  // The browse button of the folder field.
  void chooseFolder();
  // A double click on line `line` of the results.
  void openResult(int line);

 signals:
  // A search ended (also a stopped one) with `found` files listed.
  void searchFinished(int found);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  FolderChooser& folders_;
  Callbacks callbacks_;
  bool searching_ = false;
  // The folder the field was filled with, as bytes: while the field shows it unchanged, the
  // search runs there, also when its name is no valid text.
  std::string folder_;

  SearchLabel* statusLabel_;
  QLineEdit* folderField_;
  QToolButton* chooseButton_;
  QLineEdit* textField_;
  QCheckBox* subFolders_;
  QListView* resultView_;
  SearchResultModel* results_;
  QPushButton* findButton_;
  QPushButton* stopButton_;
  QPushButton* closeButton_;
};
