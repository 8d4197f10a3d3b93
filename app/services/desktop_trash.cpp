#include "desktop_trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "file_names.h"
#include "platform/file_move.h"

namespace {

QString Decoded(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string Encoded(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

bool RoundTrips(const std::string& path) {
  return Encoded(Decoded(path)) == path;
}

// Qt puts a file it cannot find a trash for into "./files" of the current folder and still
// reports success (seen with Qt 6.4 when the data folder is missing). A trash is a folder
// named by an absolute path; anything else is undone here: the file goes back, its note goes.
bool Trashed(const std::string& path) {
  QString inTrash;
  if (!QFile::moveToTrash(Decoded(path), &inTrash)) return false;
  if (QDir::isAbsolutePath(inTrash)) return true;
  const QFileInfo stray(QDir::current().absoluteFilePath(inTrash));
  const QString files = stray.absolutePath();
  const QString info = QFileInfo(files).absolutePath() + "/info";
  platform::RenameNoReplace(Encoded(stray.absoluteFilePath()), path);
  QFile::remove(info + "/" + stray.fileName() + ".trashinfo");
  // The folders Qt made for it go too, when nothing else is in them.
  QDir().rmdir(files);
  QDir().rmdir(info);
  return false;
}

}  // namespace

bool DesktopTrash::MoveToTrash(const std::string& path) {
  // The home trash lives in the data folder, which Qt does not make itself.
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (!data.isEmpty()) QDir().mkpath(data);

  if (RoundTrips(path)) return Trashed(path);
  const PathParts parts = SplitPath(path);
  if (!RoundTrips(parts.folder)) return false;
  const std::string shown = UniqueName(JoinPath(parts.folder, Encoded(Decoded(parts.name))));
  if (platform::RenameNoReplace(path, shown) != 0) return false;
  if (Trashed(shown)) return true;
  platform::RenameNoReplace(shown, path);
  return false;
}
