#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "services/file_finder.h"

// The search for replays by a part of their file names, and its result list: four lines per
// file found - the file name, the folder, a line that leads to the file, an empty line.

// The finder's mask for the search text `text`: "*" + text + "*.w3g".
std::string ReplaySearchMask(const std::string& text);

enum class ResultLine {
  Name,    // the file name
  Folder,  // its folder
  Link,  // "*Кликни сюда для перехода к файлу*": the line that acts on a double click
  Blank,  // the empty line after each file
};

// The number of lines of the results of `records` files.
inline size_t ResultLineCount(size_t records) {
  return records * 4;
}
// What line `line` of the results is, and the index of the file it belongs to.
inline ResultLine ResultLineKind(size_t line) {
  return static_cast<ResultLine>(line % 4);
}
inline size_t ResultRecordIndex(size_t line) {
  return line / 4;
}

// What a double click on a line of the results leads to.
struct ResultOpening {
  bool goToFolder = false;  // the file's folder exists: the browser shows it
  bool analyse = false;     // the file exists too: it is analysed and the search is closed
  std::string folder;       // the file's folder
  std::string path;         // its path
};

// The opening for a double click on `line`: only the link line of a file leads anywhere; the
// others, and lines past the end, give an opening that does nothing. `isFolder` and `isFile`
// decide what exists.
ResultOpening OpenResultLine(const std::vector<FileRecord>& records, size_t line,
                             const std::function<bool(const std::string&)>& isFolder,
                             const std::function<bool(const std::string&)>& isFile);
// The same on the file system.
ResultOpening OpenResultLine(const std::vector<FileRecord>& records, size_t line);
