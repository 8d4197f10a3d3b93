#pragma once

#include <QFrame>
#include <string>

#include "services/single_rename.h"

class QLineEdit;
class QPushButton;
class QToolButton;
class TokenMenu;
struct TQuorvel_Is_Here;

// The rename panel of the file list ("Переименовать"): the template field with the token menu,
// the button ">" that expands it, the new name, "Принять" and "Отмена". The panel is hidden
// until open() and hides itself on "Принять" and "Отмена".
//
// "Принять" renames the file to the new name as it stands in the field, in the file's own
// folder. It never replaces another file and refuses a name that would leave the folder, that
// no file system takes or that no listing would take as a replay; such a refusal, like any the
// system gives, leaves the file where it was and is told through the main context's prompter
// (lastStatus() tells what happened).
class SingleRenamePanel : public QFrame {
  Q_OBJECT

 public:
  // `main` is the main context: its configured Quorvel_Template fills the template field, and the
  // replay it holds (the one last analysed) is what the template describes.
  explicit SingleRenamePanel(TQuorvel_Is_Here& main, QWidget* parent = nullptr);

  // Opens the panel on the file `fileName` of `folder` (bytes as the file system has them): the
  // template field gets the configured template, the new-name field its expansion. The panel
  // takes its full size and stays in the middle of its parent, also when the parent is resized.
  void open(const std::string& folder, const std::string& fileName);
  // ">": the new name from the template field's current text.
  void applyTemplate();
  // "Принять": hides the panel, renames the file and emits accepted().
  void accept();
  // "Отмена": hides the panel.
  void cancel();

  // The file the open panel renames ("" when none).
  const std::string& path() const { return rename_.Path(); }
  // What the last "Принять" did.
  SingleRename::Status lastStatus() const { return lastStatus_; }

  QLineEdit* templateField() const { return templateField_; }
  QLineEdit* newNameField() const { return newNameField_; }
  QToolButton* applyButton() const { return applyButton_; }
  QPushButton* acceptButton() const { return acceptButton_; }
  QPushButton* cancelButton() const { return cancelButton_; }
  // The token menu of the template field; the options dialog's template field may share it
  // (TokenMenu::attachTo, TokenMenu::setTargetChooser).
  TokenMenu* tokenMenu() const { return tokenMenu_; }

 signals:
  // "Принять" was pressed (whatever became of the rename): the file list and the drives box are
  // to be filled anew.
  void accepted();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showNewName();
  void centre();

  TQuorvel_Is_Here& main_;
  SingleRename rename_;
  SingleRename::Status lastStatus_ = SingleRename::Status::NoFile;
  QLineEdit* templateField_;
  QLineEdit* newNameField_;
  QToolButton* applyButton_;
  QPushButton* acceptButton_;
  QPushButton* cancelButton_;
  TokenMenu* tokenMenu_;
};
