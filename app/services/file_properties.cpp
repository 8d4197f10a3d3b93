/*
 * Builds the text of the file list's properties box and shows it. The path overload opens the file
 * for its size, works out the two attributes this system has, and passes them to the text
 * overload. That overload puts SizeText and four marks into one translated template.
 * ShowFileProperties hands the result to the Prompter.
 */
#include "file_properties.h"

#include <QCoreApplication>
#include <QLocale>

#include "file_names.h"
#include "platform/file_open.h"
#include "platform/file_status.h"

namespace {

constexpr uint64_t kKilobyte = 1024;
constexpr uint64_t kMegabyte = 1048576;

// `size` / `unit` rounded up to hundredths, written without trailing zeros.
std::string Hundredths(uint64_t size, uint64_t unit, const std::string& separator) {
  // Whole units times 100, plus the remainder's hundredths rounded up. In kilobytes, 1536 bytes
  // gives 100 + ceil(51200/1024) = 150, written "1.5"; 1025 bytes gives 101, written "1.01".
  const uint64_t hundredths = size / unit * 100 + ((size % unit) * 100 + unit - 1) / unit;
  std::string text = std::to_string(hundredths / 100);
  const uint64_t fraction = hundredths % 100;
  if (fraction != 0) {
    text += separator;
    text += static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
  }
  return text;
}

const char* Mark(bool on) {
  return on ? "[X] " : "[ ] ";
}

}  // namespace

std::string SizeText(uint64_t size, const std::string& decimalSeparator) {
  // QT_TRANSLATE_NOOP only marks the texts for translation; the one chosen is translated at the
  // end. Both comparisons are strict, so exactly 1024 bytes stays in bytes and exactly 1048576
  // bytes gives "1024 Кб".
  const char* format = QT_TRANSLATE_NOOP("FileProperties", "Размер: %1 байт");
  std::string number = std::to_string(size);
  if (size > kMegabyte) {
    format = QT_TRANSLATE_NOOP("FileProperties", "Размер: %1 Мб");
    number = Hundredths(size, kMegabyte, decimalSeparator);
  } else if (size > kKilobyte) {
    format = QT_TRANSLATE_NOOP("FileProperties", "Размер: %1 Кб");
    number = Hundredths(size, kKilobyte, decimalSeparator);
  }
  return QCoreApplication::translate("FileProperties", format)
      .arg(QString::fromStdString(number))
      .toStdString();
}

std::string FilePropertiesText(uint64_t size, const FileAttributes& attributes,
                               const std::string& decimalSeparator) {
  // One text, so that a translation can align its columns anew.
  return QCoreApplication::translate("FileProperties",
                                     "%1\n\r\r                Атрибуты файла: \n \n"
                                     "%2Только для чтения    %3Скрытый\n"
                                     "%4Системный                %5Архивный")
      .arg(QString::fromStdString(SizeText(size, decimalSeparator)), Mark(attributes.readOnly),
           Mark(attributes.hidden), Mark(attributes.system), Mark(attributes.archive))
      .toStdString();
}

std::optional<std::string> FilePropertiesText(const std::string& path,
                                              const std::string& decimalSeparator) {
  platform::OpenFile file;
  // The size comes from the opened file, so a file that cannot be opened gives no text at all.
  if (platform::OpenForReading(path, file) != platform::OpenStatus::Ok) return std::nullopt;
  FileAttributes attributes;
  attributes.readOnly = !platform::UserMayWrite(path);
  // The system and archive attributes keep their false defaults.
  attributes.hidden = SplitPath(path).name.starts_with('.');
  return FilePropertiesText(file.size(), attributes, decimalSeparator);
}

bool ShowFileProperties(Prompter& prompter, const std::string& path) {
  const std::optional<std::string> text = FilePropertiesText(path, SystemDecimalSeparator());
  if (!text) return false;
  PromptRequest box;
  box.text = *text;
  box.caption = TrText("FileProperties", kFilePropertiesCaption);
  // The box's answer is not used.
  prompter.Ask(box);
  return true;
}

std::string SystemDecimalSeparator() {
  return QLocale::system().decimalPoint().toStdString();
}

std::string DecimalSeparatorOf(const std::string& localeName) {
  return QLocale(QString::fromStdString(localeName)).decimalPoint().toStdString();
}
