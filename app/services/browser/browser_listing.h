#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "services/translation.h"

class CDirList;
struct QUORVEL_PROPERTY;

// The listing of the file browser: one row per item of the folder, made from its directory list.

// The mask of the replays: with it (and only with it) the sub-folders are listed too.
inline constexpr char kReplayMask[] = "*.w3g";

// The markers of the rows' first column. Every handler of the grid decides what a row is by it.
inline constexpr char kFileMarker[] = "fi";
inline constexpr char kFolderMarker[] = "fo";
inline constexpr char kParentMarker[] = "up";
// The size column of a folder (translated where it is shown, context "BrowserListing").
inline constexpr char kFolderSizeText[] = QT_TRANSLATE_NOOP("BrowserListing", "Папка");

// The pictures of the markers, by their position among the program's pictures.
inline constexpr int kFilePicture = 16;
inline constexpr int kFolderPicture = 17;
inline constexpr int kParentPicture = 21;

struct BrowserRow {
  std::string Marker;  // "fi", "fo" or "up"
  std::string Name;    // the item's name, its bytes as the system gives them
  std::string Size;    // size text of a file, "Папка" for folders (in the program's language)
  std::string Date;    // date text of the last write
};

// One row per entry of `list`, in its order (folders first, then files).
std::vector<BrowserRow> BrowserRows(const CDirList& list, std::string_view decimalSeparator);

// The picture of a marker, or -1 for any other text.
int MarkerPicture(std::string_view marker);

// The mask of a quick-search text: the replays whose names begin with it.
std::string QuickSearchMask(const std::string& text);

// The size column, its unit in the program's language: up to 1024 bytes in "байт", up to 1 048 576
// bytes in "Кб", above it in "Мб"; a divided value rounded up to two decimals; the number with at
// most three significant digits, in exponent form from 1000 on, with `decimalSeparator`: 1536 gives
// "1,5 Кб", 1024 "1,02E3 байт" with ",".
std::string GridSizeText(uint64_t size, std::string_view decimalSeparator);

// The date column: the day of `writeTime` (seconds since 1970, UTC, not converted to local time)
// as "dd.mm.yyyy". Empty for a time outside the years 1601 to 30827 (what the file times of
// the system the program comes from can hold).
std::string GridDateText(int64_t writeTime);

// The folder the browser opens at start: Last_Directory when it is a folder, else the replays
// folder when it is one, else the program folder. Always ending in '/'.
std::string StartFolder(const QUORVEL_PROPERTY& property);

// Makes the folder `name` in `folder`. False when the system refuses, when it exists already, and
// for a name that would make it anywhere else ('/', "." or "..") or that is empty.
bool CreateFolderIn(const std::string& folder, const std::string& name);
