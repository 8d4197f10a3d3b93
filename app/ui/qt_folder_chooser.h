#pragma once

#include <QWidget>

#include "services/folder_chooser.h"

// Asks for a folder with the desktop's folder dialog, owned by a window.
class QtFolderChooser : public FolderChooser {
 public:
  explicit QtFolderChooser(QWidget* owner = nullptr) : owner_(owner) {}
  std::string ChooseFolder(const std::string& caption, const std::string& start) override;

 private:
  QWidget* owner_;
};
