/*
 * Combines a line edit and a "..." button into one folder field. setPath keeps the given bytes
 * beside the shown text, and path rebuilds the result from both through EditedFileName.
 */
#include "folder_field.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include "file_name_text.h"
#include "services/folder_chooser.h"

FolderField::FolderField(const QString& caption, FolderChooser& chooser, QWidget* parent)
    : QWidget(parent),
      caption_(caption),
      chooser_(chooser),
      edit_(new QLineEdit(this)),
      chooseButton_(new QToolButton(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(edit_, 1);
  chooseButton_->setText(QStringLiteral("..."));
  layout->addWidget(chooseButton_);
  connect(chooseButton_, &QToolButton::clicked, this, &FolderField::choose);
}

void FolderField::setPath(const std::string& path) {
  path_ = path;
  edit_->setText(FileNameText(path));
}

std::string FolderField::path() const {
  return EditedFileName(edit_->text(), path_);
}

void FolderField::choose() {
  const std::string chosen = chooser_.ChooseFolder(caption_.toStdString(), path());
  // An empty answer means the question was cancelled, so the old path stays.
  if (!chosen.empty()) setPath(chosen);
}
