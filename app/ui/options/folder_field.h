#pragma once

#include <QWidget>
#include <string>

class FolderChooser;
class QLineEdit;
class QToolButton;

// A folder field of the options dialog: the path as text and a button that asks for a folder.
// Paths are bytes; the field shows them decoded and gives back the very bytes it was set to as
// long as the user has not edited the text, so a name that is no valid text survives a save.
class FolderField : public QWidget {
  Q_OBJECT

 public:
  FolderField(const QString& caption, FolderChooser& chooser, QWidget* parent = nullptr);

  void setPath(const std::string& path);
  std::string path() const;

  QLineEdit* edit() const { return edit_; }
  QToolButton* chooseButton() const { return chooseButton_; }

  // The button: asks for a folder starting at the field's; a cancelled question changes nothing.
  void choose();

 private:
  QString caption_;
  FolderChooser& chooser_;
  QLineEdit* edit_;
  QToolButton* chooseButton_;
  std::string path_;
};
