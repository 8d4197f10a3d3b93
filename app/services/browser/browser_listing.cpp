/*
 * Turns a directory list into the text rows of the file browser's grid and provides the helpers
 * around it. BrowserRows walks the entries in order. For each one it takes the marker from the
 * entry's kind and name, the size text from GridSizeText (or the translated folder text) and the
 * date from GridDateText. GridSizeText picks a unit and rounds, then hands the number to
 * GeneralNumber, which reshapes the exponent form of std::to_chars and puts in the caller's
 * decimal separator. The other functions map markers to pictures, build the quick-search mask,
 * choose the start folder and make new folders.
 */
#include "browser_listing.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <QCoreApplication>

#include "gamedata/dir_list.h"
#include "services/file_names.h"
#include "settings/configuration.h"

namespace {

// An empty folder becomes "/".
std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// `value` with at most three significant digits, trailing zeros dropped, in exponent form
// ("1,02E3") when its exponent is 3 or more.
std::string GeneralNumber(double value, std::string_view decimalSeparator) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 3);
  std::string text(buffer, result.ptr);
  std::string exponent;
  const size_t e = text.find('e');
  if (e != std::string::npos) {
    // "1.02e+03": the exponent without its plus sign and leading zeros.
    int power = 0;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                    power);
    if (text[e + 1] == '-') power = -power;
    exponent = "E" + std::to_string(power);
    text.resize(e);
  }
  const size_t point = text.find('.');
  if (point != std::string::npos) text.replace(point, 1, decimalSeparator);
  return text + exponent;
}

}  // namespace

std::vector<BrowserRow> BrowserRows(const CDirList& list, std::string_view decimalSeparator) {
  std::vector<BrowserRow> rows;
  rows.reserve(list.Entries.size());
  for (const DirEntry& entry : list.Entries) {
    BrowserRow row;
    row.Name = entry.Item.name;
    row.Date = GridDateText(entry.Item.writeTime);
    if (entry.Kind == DirEntry::Folder) {
      // The ".." entry of a folder list is the way up, so it gets its own marker.
      row.Marker = entry.Item.name == ".." ? kParentMarker : kFolderMarker;
      row.Size = TrText("BrowserListing", kFolderSizeText);
    } else {
      row.Marker = kFileMarker;
      row.Size = GridSizeText(entry.Item.size, decimalSeparator);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

int MarkerPicture(std::string_view marker) {
  if (marker == kFileMarker) return kFilePicture;
  if (marker == kFolderMarker) return kFolderPicture;
  if (marker == kParentMarker) return kParentPicture;
  return -1;
}

std::string QuickSearchMask(const std::string& text) {
  // "abc" gives "abc*.w3g".
  return text + kReplayMask;
}

std::string GridSizeText(uint64_t size, std::string_view decimalSeparator) {
  constexpr uint64_t kKilobyte = 1024;
  constexpr uint64_t kMegabyte = 1048576;
  // The number, then its unit.
  const char* format = QT_TRANSLATE_NOOP("BrowserListing", "%1 байт");
  double value = static_cast<double>(size);
  // The comparisons are strict. Exactly 1024 bytes stays in bytes, and exactly 1048576 bytes is
  // shown as 1024 Кб, that is "1,02E3 Кб".
  if (size > kKilobyte) {
    const uint64_t divisor = size > kMegabyte ? kMegabyte : kKilobyte;
    format = size > kMegabyte ? QT_TRANSLATE_NOOP("BrowserListing", "%1 Мб")
                              : QT_TRANSLATE_NOOP("BrowserListing", "%1 Кб");
    // Rounded up to two decimals, the hundredths taken as a single-precision number.
    const float hundredths = static_cast<float>(value / static_cast<double>(divisor) * 100.0);
    // 1025 bytes: 1025 / 1024 * 100 = 100.098, rounded up to 101, which is shown as "1,01 Кб".
    value = std::ceil(hundredths) * 0.01;
  }
  return QCoreApplication::translate("BrowserListing", format)
      .arg(QString::fromStdString(GeneralNumber(value, decimalSeparator)))
      .toStdString();
}

std::string GridDateText(int64_t writeTime) {
  using namespace std::chrono;
  // Seconds of the years the date can be written for: 1601-01-01 to 30827-12-31.
  constexpr int64_t kFirst = -11644473600;
  constexpr int64_t kLast = 910670515199;
  if (writeTime < kFirst || writeTime > kLast) return {};
  // floor rather than a truncating cast, so a time shortly before 1970 falls on its own day
  // (1969-12-31) rather than the next one.
  const sys_days day = floor<days>(sys_seconds(seconds(writeTime)));
  const year_month_day date(day);
  char text[32];
  // %.2d pads the day and month to two digits; the year is written with as many digits as it has.
  std::snprintf(text, sizeof text, "%.2d.%.2d.%.2d", static_cast<unsigned>(date.day()),
                static_cast<unsigned>(date.month()), static_cast<int>(date.year()));
  return text;
}

std::string StartFolder(const QUORVEL_PROPERTY& property) {
  if (IsFolder(property.Last_Directory)) return WithSlash(property.Last_Directory);
  if (IsFolder(property.ReplaysFolder)) return WithSlash(property.ReplaysFolder);
  // ProgramFolderSlash is taken when it is set, else ProgramFolder; either one gets the slash
  // added if it lacks it.
  return WithSlash(property.ProgramFolderSlash.empty() ? property.ProgramFolder
                                                       : property.ProgramFolderSlash);
}

bool CreateFolderIn(const std::string& folder, const std::string& name) {
  // A name with '/' would reach into a sub-folder, and "." or ".." would name the folder itself or
  // its parent.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
    return false;
  }
  std::error_code error;
  // An existing folder is not made: the user is told, as for any other refusal.
  return std::filesystem::create_directory(std::filesystem::path(JoinPath(folder, name)), error) &&
         !error;
}
