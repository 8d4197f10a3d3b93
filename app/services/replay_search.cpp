/*
 * Builds the search mask and works out what a double click on a result line leads to. The line
 * number picks both the record (line / 4) and the kind of line (line % 4). The isFolder and isFile
 * tests then decide whether the browser moves and whether the file is analysed.
 */
#include "replay_search.h"

#include "services/favourites_list.h"
#include "services/file_names.h"

std::string ReplaySearchMask(const std::string& text) {
  return "*" + text + "*.w3g";
}

ResultOpening OpenResultLine(const std::vector<FileRecord>& records, size_t line,
                             const std::function<bool(const std::string&)>& isFolder,
                             const std::function<bool(const std::string&)>& isFile) {
  ResultOpening opening;
  const size_t index = ResultRecordIndex(line);
  if (ResultLineKind(line) != ResultLine::Link || index >= records.size()) return opening;
  const FileRecord& record = records[index];
  opening.folder = record.Folder;
  opening.path = record.Folder + record.Name;
  opening.goToFolder = isFolder(opening.folder);
  // A file is analysed only when its folder test passed as well.
  opening.analyse = opening.goToFolder && isFile(opening.path);
  return opening;
}

ResultOpening OpenResultLine(const std::vector<FileRecord>& records, size_t line) {
  return OpenResultLine(records, line, IsFolder, IsExistingFile);
}
