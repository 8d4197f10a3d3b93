/*
 * Shows the desktop's file dialog for opening or saving, built from a FileChoice: caption, start
 * path, filter and default suffix. Paths cross as bytes, decoded for the dialog and encoded back,
 * and an empty string means nothing was chosen.
 */
#include "qt_file_chooser.h"

#include <QFile>
#include <QFileDialog>

namespace {

QString FilterOf(const FileChoice& choice) {
  // Without a pattern there is no filter at all, even when a name is given.
  if (choice.filterPattern.empty()) return QString();
  QString filter = QStringLiteral("%1 (%2)").arg(QString::fromStdString(choice.filterName),
                                                 QString::fromStdString(choice.filterPattern));
  // For example, name Replays, pattern *.w3g and all-files name All give "Replays (*.w3g);;All
  // (*)".
  if (!choice.allFilesName.empty())
    filter += QStringLiteral(";;%1 (*)").arg(QString::fromStdString(choice.allFilesName));
  return filter;
}

std::string Ask(QWidget* owner, const FileChoice& choice, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(owner, QString::fromStdString(choice.caption),
                     QFile::decodeName(QByteArray::fromStdString(choice.start)), FilterOf(choice));
  dialog.setAcceptMode(mode);
  // Opening accepts only files that exist; saving also accepts a new name.
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                     : QFileDialog::AnyFile);
  if (!choice.defaultSuffix.empty())
    dialog.setDefaultSuffix(QString::fromStdString(choice.defaultSuffix));
  // Cancelling, or accepting with nothing selected, gives an empty string.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  // Paths are bytes: the name goes back in the file system's encoding.
  return QFile::encodeName(dialog.selectedFiles().front()).toStdString();
}

}  // namespace

std::string QtFileChooser::ChooseFileToOpen(const FileChoice& choice) {
  return Ask(owner_, choice, QFileDialog::AcceptOpen);
}

std::string QtFileChooser::ChooseFileToSave(const FileChoice& choice) {
  return Ask(owner_, choice, QFileDialog::AcceptSave);
}
