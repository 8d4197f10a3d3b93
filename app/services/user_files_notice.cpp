/*
 * Builds the translated notice and puts the failing path into its "%1" placeholder.
 */
#include "user_files_notice.h"

#include "translation.h"

std::string UnwritableUserFilesText(const std::string& path) {
  std::string text = TrText("Program",
                            "Не удаётся записать файлы пользователя: %1\r"
                            "Программа работает, но изменения настроек и коллекции в этом сеансе "
                            "не будут сохранены.");
  // The path is put in after translating, and only the first "%1" is replaced.
  const size_t place = text.find("%1");
  if (place != std::string::npos) text.replace(place, 2, path);
  return text;
}
