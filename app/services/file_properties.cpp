#include "file_properties.h"

#include <QLocale>

#include "file_names.h"
#include "platform/file_open.h"
#include "platform/file_status.h"

namespace {

constexpr uint64_t kKilobyte = 1024;
constexpr uint64_t kMegabyte = 1048576;

// `size` / `unit` rounded up to hundredths, written without trailing zeros.
std::string Hundredths(uint64_t size, uint64_t unit, const std::string& separator) {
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
  std::string text = "Размер: ";
  if (size > kMegabyte) return text + Hundredths(size, kMegabyte, decimalSeparator) + " Мб";
  if (size > kKilobyte) return text + Hundredths(size, kKilobyte, decimalSeparator) + " Кб";
  return text + std::to_string(size) + " байт";
}

std::string FilePropertiesText(uint64_t size, const FileAttributes& attributes,
                               const std::string& decimalSeparator) {
  std::string text = SizeText(size, decimalSeparator);
  text += "\n\r\r                Атрибуты файла: \n \n";
  text += Mark(attributes.readOnly);
  text += "Только для чтения    ";
  text += Mark(attributes.hidden);
  text += "Скрытый\n";
  text += Mark(attributes.system);
  text += "Системный                ";
  text += Mark(attributes.archive);
  text += "Архивный";
  return text;
}

std::optional<std::string> FilePropertiesText(const std::string& path,
                                              const std::string& decimalSeparator) {
  platform::OpenFile file;
  if (platform::OpenForReading(path, file) != platform::OpenStatus::Ok) return std::nullopt;
  FileAttributes attributes;
  attributes.readOnly = !platform::UserMayWrite(path);
  attributes.hidden = SplitPath(path).name.starts_with('.');
  return FilePropertiesText(file.size(), attributes, decimalSeparator);
}

bool ShowFileProperties(Prompter& prompter, const std::string& path) {
  const std::optional<std::string> text = FilePropertiesText(path, SystemDecimalSeparator());
  if (!text) return false;
  PromptRequest box;
  box.text = *text;
  box.caption = kFilePropertiesCaption;
  prompter.Ask(box);
  return true;
}

std::string SystemDecimalSeparator() {
  return QLocale::system().decimalPoint().toStdString();
}

std::string DecimalSeparatorOf(const std::string& localeName) {
  return QLocale(QString::fromStdString(localeName)).decimalPoint().toStdString();
}
