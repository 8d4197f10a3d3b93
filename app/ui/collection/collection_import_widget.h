#pragma once

#include <QWidget>
#include <string>

#include "services/collection/collection_import.h"

class CReplayLibrary;
class FolderChooser;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
struct TQuorvel_Is_Here;

// The bulk import controls of the options dialog's collection page: the folder field (with a
// button that asks for the folder), the start and stop buttons and the status label. The import
// runs on the window's thread and lets the window handle its events between folders and files,
// so that the stop button can be pressed.
class CollectionImportWidget : public QWidget {
  Q_OBJECT

 public:
  CollectionImportWidget(CReplayLibrary& library, TQuorvel_Is_Here& main, FolderChooser& chooser,
                         QWidget* parent = nullptr);

  // The folder field (the configuration's Collection_Folder) as bytes: a name set or chosen keeps
  // its own bytes while the field shows it unchanged, even bytes that do not decode; an edited
  // text is encoded.
  std::string folderBytes() const;
  void setFolderBytes(const std::string& folder);

  QLineEdit* folderField() const { return folderField_; }
  QToolButton* chooseButton() const { return chooseButton_; }
  QPushButton* startButton() const { return startButton_; }
  QPushButton* stopButton() const { return stopButton_; }
  QLabel* statusLabel() const { return statusLabel_; }

  // The start button: imports the replays below the folder of the field.
  void startImport();
  // The stop button: asks the running import to end.
  void stopImport();
  void chooseFolder();

 signals:
  // An import ended (also one stopped early); `added` replays were added.
  void importFinished(int added);

 private:
  CollectionImport import_;
  FolderChooser& chooser_;
  QLineEdit* folderField_;
  QToolButton* chooseButton_;
  QPushButton* startButton_;
  QPushButton* stopButton_;
  QLabel* statusLabel_;
  // The bytes of the folder the field was last filled with.
  std::string folderBytes_;
};
