/*
 * Reads a skin's style sheet, decodes it as UTF-8 and sets it on the whole application, changing
 * nothing when reading fails.
 */
#include "skin.h"

#include <QApplication>

#include "services/skin_files.h"

bool ApplySkin(const std::string& programFolderSlash, const std::string& name) {
  std::string sheet;
  if (!ReadSkinSheet(programFolderSlash, name, sheet)) return false;
  qApp->setStyleSheet(QString::fromUtf8(sheet.data(), static_cast<qsizetype>(sheet.size())));
  return true;
}
