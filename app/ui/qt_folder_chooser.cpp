#include "qt_folder_chooser.h"

#include <QFile>
#include <QFileDialog>

std::string QtFolderChooser::ChooseFolder(const std::string& caption, const std::string& start) {
  const QString folder = QFileDialog::getExistingDirectory(
      owner_, QString::fromStdString(caption), QFile::decodeName(QByteArray::fromStdString(start)));
  // Paths are bytes: the name goes back in the file system's encoding.
  return QFile::encodeName(folder).toStdString();
}
