#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "prompt.h"
#include "translation.h"

// The file list's "Свойства": the size and the attributes of a file in a message box.
//
// The attributes are those of this system: "Только для чтения" is ticked when the user may not
// write to the file, "Скрытый" when its name starts with "." (the desktop's hidden files).
// "Системный" and "Архивный" have no counterpart here and are never ticked.

inline constexpr char kFilePropertiesCaption[] =
    QT_TRANSLATE_NOOP("FileProperties", "Свойства файла");

struct FileAttributes {
  bool readOnly = false;
  bool hidden = false;
  bool system = false;
  bool archive = false;
};

// "Размер: " and the size: up to 1024 bytes in " байт", up to 1 048 576 bytes in " Кб", above it
// in " Мб", kilo- and megabytes rounded up to two decimals and written in their shortest form
// with `decimalSeparator` (1025 bytes: "Размер: 1.01 Кб" with ".").
std::string SizeText(uint64_t size, const std::string& decimalSeparator);

// The whole text of the box: the size, then the four attributes with their marks.
std::string FilePropertiesText(uint64_t size, const FileAttributes& attributes,
                               const std::string& decimalSeparator);

// The size and attributes of the regular file `path`; nothing when it cannot be opened.
std::optional<std::string> FilePropertiesText(const std::string& path,
                                              const std::string& decimalSeparator);

// Shows the properties of `path` in a box titled "Свойства файла", with the decimal separator
// of the system locale. False (and no box) when the file cannot be opened.
bool ShowFileProperties(Prompter& prompter, const std::string& path);

// The decimal separator of the system locale (the one the program's window writes numbers with).
std::string SystemDecimalSeparator();
// The decimal separator of the locale `localeName` ("ru_RU" gives ",").
std::string DecimalSeparatorOf(const std::string& localeName);
