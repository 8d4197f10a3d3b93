#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "services/mass_rename.h"

class MassRenameModel;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
struct TQuorvel_Is_Here;

// The page "Масc.переименование": the folder label, the buttons "Список", "Стоп" and
// "Переименовать", and the grid of the replays of the folder with the names the configured
// template gives them. The grid's popup menu removes a row ("Удалить из списка") or opens the
// name editor below the grid ("Изменить имя").
//
// "Список" runs on the window's thread and lets the window handle its events after every replay
// (the label shows a spinner then), so that the window stays responsive and "Стоп" can end the
// listing; the replays listed until then stay in the grid. The page must not be destroyed while
// isListing().
class MassRenamePage : public QWidget {
  Q_OBJECT

 public:
  // `main` is the main context: its Quorvel_Template names the replays; its result is released
  // before a listing and after a rename; its prompter hears of replays that do not inflate.
  explicit MassRenamePage(TQuorvel_Is_Here& main, QWidget* parent = nullptr);
  ~MassRenamePage() override;

  // The current folder of the file list (bytes, as the file system has them). The file list's
  // refresh sets it; the label shows it, and "Список" lists its replays.
  void setFolder(const std::string& folder);
  const std::string& folder() const { return folder_; }

  // "Список": lists the replays directly in the folder.
  void list();
  // "Стоп": ends a running listing after the replay in hand.
  void stop();
  // "Переименовать": renames the listed replays to the names the grid holds, in the folder they
  // were listed in, tells through the main context's prompter which stayed where they were and
  // why; then emits renamed(). A listing refused for the template's unclosed "{" is told too.
  void rename();
  bool isListing() const { return listing_; }

  // The grid's popup menu on the selected row.
  void removeSelectedRow();
  void editSelectedName();
  // The name editor's "Принять" and "Отмена" (also Escape).
  void acceptName();
  void cancelName();

  QLabel* folderLabel() const { return folderLabel_; }
  QPushButton* listButton() const { return listButton_; }
  QPushButton* stopButton() const { return stopButton_; }
  QPushButton* renameButton() const { return renameButton_; }
  QTableView* grid() const { return grid_; }
  MassRenameModel* model() const { return model_; }
  QMenu* gridMenu() const { return gridMenu_; }
  QAction* removeAction() const { return removeAction_; }
  QAction* editAction() const { return editAction_; }
  QFrame* nameEditor() const { return nameEditor_; }
  QLineEdit* nameField() const { return nameField_; }
  QPushButton* nameAcceptButton() const { return nameAcceptButton_; }
  QPushButton* nameCancelButton() const { return nameCancelButton_; }
  // What the last rename did, row by row.
  const std::vector<RenameResult>& lastRename() const { return lastRename_; }
  // The replays the last listing left out.
  const std::vector<SkippedReplay>& skipped() const { return rename_.Skipped(); }

 signals:
  // A listing ended (also one stopped early).
  void listed();
  // "Переименовать" ran: the file list is to be refreshed.
  void renamed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class ListingLabel;

  int selectedRow() const;
  void updateControls();
  void showProgress(const std::string& text);
  void showGridMenu(const QPoint& at);

  TQuorvel_Is_Here& main_;
  MassRename rename_;
  std::unique_ptr<ListingLabel> label_;
  std::string folder_;
  std::string progress_;  // the label's text while listing
  std::vector<RenameResult> lastRename_;
  bool listing_ = false;
  bool stopRequested_ = false;
  int editedRow_ = -1;

  QLabel* folderLabel_;
  QPushButton* listButton_;
  QPushButton* stopButton_;
  QPushButton* renameButton_;
  MassRenameModel* model_;
  QTableView* grid_;
  QMenu* gridMenu_;
  QAction* removeAction_;
  QAction* editAction_;
  QFrame* nameEditor_;
  QLineEdit* nameField_;
  QPushButton* nameAcceptButton_;
  QPushButton* nameCancelButton_;
};
