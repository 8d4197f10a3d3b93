#pragma once

#include <QWidget>

#include "services/file_chooser.h"

// Asks for files with the desktop's file dialogs, owned by a window.
class QtFileChooser : public FileChooser {
 public:
  explicit QtFileChooser(QWidget* owner = nullptr) : owner_(owner) {}
  std::string ChooseFileToOpen(const FileChoice& choice) override;
  std::string ChooseFileToSave(const FileChoice& choice) override;

 private:
  QWidget* owner_;
};
