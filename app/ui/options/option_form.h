#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "graph_page.h"

class CReplayLibrary;
class CollectionPage;
class ColourChooser;
class FolderChooser;
class GeneralPage;
class ProgramStarter;
class Prompter;
class QPushButton;
class QLineEdit;
class QTabWidget;
class RenamePage;
class TokenMenu;
class ToolsPage;
class ViewPage;
struct TQuorvel_Is_Here;

// What the options dialog works with. The references must outlive the dialog.
struct OptionsServices {
  // The main context: its configuration record is what the dialog edits; the bulk import of the
  // collection works on it.
  TQuorvel_Is_Here& main;
  Prompter& prompter;
  FolderChooser& folders;
  ColourChooser& colours;
  // Starts the tools that refresh the desktop's databases after the file association.
  ProgramStarter& starter;
  // The open collection; null when the program runs without one.
  CReplayLibrary* library = nullptr;
  // The running program, registered for replay files by the association.
  std::string programPath;
};

// What the dialog asks of the main window.
struct OptionsCallbacks {
  // The curves of the APM graph, read and changed at once.
  GraphCurveAccess graph;
  // After a save: the graph is drawn again with the current curves.
  std::function<void()> redrawGraph;
  // Puts the skin of a name on the program at once (the skin list's choice); by default the
  // skin's style sheet is put on the application.
  std::function<void(const std::string&)> applySkin;
  // Ends the program with the exit code (the default action, with -1, after the defaults were
  // written).
  std::function<void(int)> exitProgram;
};

// The options dialog "Настройки": six pages on which every control edits one key of the
// configuration record. Edits reach the record only by "Сохранить" (and "По умолчанию"); the
// skin list and the graph page act at once. Created once; every opening reloads the controls.
class TForm2 : public QDialog {
  Q_OBJECT

 public:
  enum Page { General, View, Tools, Rename, Graph, Collection };

  TForm2(OptionsServices services, OptionsCallbacks callbacks, QWidget* parent = nullptr);
  ~TForm2() override;

  // Fills the skin list, shows page `page`, reloads the controls and shows the dialog modally
  // (without waiting for it to close).
  void openOnPage(int page);

  // "Вернуть": every control from the record.
  void reload();
  // "Сохранить": the controls into the record, the record into the file, the graph redrawn, the
  // dialog closed.
  void save();
  // "Отмена" (and Esc): closes without touching the record.
  void cancel();
  // "По умолчанию": once the user agrees, the record gets the default values, is written, and
  // the program ends with exit code -1.
  void restoreDefaults();
  // "Ассоциировать с расширением w3g ": once the user agrees, replay files open with the
  // program.
  void associate();
  // The skins of the program folder into the skin list.
  void fillSkinList();

  // The player list of the graph page, filled by every analysis.
  void clearGraphPlayers();
  void addGraphPlayer(const QString& name, int curve);

  // The template field shares the token menu of the rename panel.
  void attachTokenMenu(TokenMenu* menu);
  QLineEdit* templateField() const;

  QTabWidget* pages() const { return pages_; }
  GeneralPage* generalPage() const { return general_; }
  ViewPage* viewPage() const { return view_; }
  ToolsPage* toolsPage() const { return tools_; }
  RenamePage* renamePage() const { return rename_; }
  GraphPage* graphPage() const { return graph_; }
  CollectionPage* collectionPage() const { return collection_; }
  QPushButton* defaultsButton() const { return defaultsButton_; }
  QPushButton* reloadButton() const { return reloadButton_; }
  QPushButton* saveButton() const { return saveButton_; }
  QPushButton* cancelButton() const { return cancelButton_; }

 signals:
  // The collection's content changed on the collection page.
  void collectionChanged();

 protected:
  // Esc and the window's close button.
  void reject() override;

 private:
  OptionsServices services_;
  OptionsCallbacks callbacks_;
  QTabWidget* pages_;
  GeneralPage* general_;
  ViewPage* view_;
  ToolsPage* tools_;
  RenamePage* rename_;
  GraphPage* graph_;
  CollectionPage* collection_;
  QPushButton* defaultsButton_;
  QPushButton* reloadButton_;
  QPushButton* saveButton_;
  QPushButton* cancelButton_;
};
