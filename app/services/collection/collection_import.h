#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "services/translation.h"

class CReplayLibrary;
struct TQuorvel_Is_Here;

// The status texts of a bulk import (%1: a number of files).
inline constexpr char kImportFolderEmptyText[] =
    QT_TRANSLATE_NOOP("CollectionImport", "Строка поиска пуста!");
inline constexpr char kImportAddingText[] =
    QT_TRANSLATE_NOOP("CollectionImport", "Добавление в базу: %1");
inline constexpr char kImportFoundText[] =
    QT_TRANSLATE_NOOP("CollectionImport", "Найдено реплеев: %1");

// Where an import stands, after each file: a file the parser does not read as soon as it was
// read, a replay once it was written to the collection (with the others of its batch).
struct ImportProgress {
  size_t done = 0;         // files handled
  size_t total = 0;        // files found
  size_t added = 0;        // files added to the collection as new entries
  std::string file;        // the file handled last
  std::string parseError;  // why the parser did not read it (empty when it did)
};

// What an import did.
struct ImportResult {
  size_t found = 0;      // replay files found below the folder
  size_t added = 0;      // added to the collection as new entries
  size_t refreshed = 0;  // stored already, their entry now holding the game the file holds
  size_t unchanged = 0;  // stored already with the game the file holds: not written again
  size_t skipped = 0;    // not a replay the parser reads (refused, or a parse that failed)
  size_t failed = 0;     // read, but the collection did not take them
  bool stopped = false;
};

// The bulk import of the collection: every "*.w3g" below a folder (sub-folders included) opened
// for its game start and added to the collection. A replay stored already keeps its entry and
// what the user gave it (rating, comment, group): unchanged, it is not written again; holding
// another game now, its entry is refreshed. The files are read in batches, and each batch is
// written in one transaction afterwards, so another program writing to the same database waits
// at most for the writing of a batch. The folder walk and the reading show their progress in a
// status text, give the window its events between folders and between files (never while the
// database is held), and end early at a stop request (what was read until then is written and
// stays).
class CollectionImport {
 public:
  // The number of files read before they are written to the disk together.
  static constexpr size_t kBatchFiles = 100;
  // The status text is set every this many files.
  static constexpr size_t kStatusEvery = 10;

  struct Callbacks {
    std::function<void(const std::string&)> status;           // the status label's text
    std::function<void()> processEvents;                      // the window handles its events
    std::function<void(const std::string&, int)> cannotRead;  // a folder that cannot be listed
                                                              // (the system's error number)
    std::function<void(const ImportProgress&)> progress;      // after every file
  };

  // `main` is the program's replay context: the import releases its result and opens the files
  // through a private context made from it.
  CollectionImport(CReplayLibrary& library, TQuorvel_Is_Here& main);

  void SetCallbacks(Callbacks callbacks) { callbacks_ = std::move(callbacks); }

  // Imports the replays below `folder` (a relative one is taken from the current folder, and the
  // replays are stored under their full path). An empty folder text only sets the status
  // "Строка поиска пуста!". A call while an import runs does nothing.
  ImportResult Run(const std::string& folder);
  // Asks the running import to stop: the walk at the next folder, the adds at the next file.
  void RequestStop() { stop_ = true; }
  bool IsRunning() const { return running_; }

 private:
  void Status(const std::string& text);

  CReplayLibrary& library_;
  TQuorvel_Is_Here& main_;
  Callbacks callbacks_;
  bool running_ = false;
  bool stop_ = false;
};
