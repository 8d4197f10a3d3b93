#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "collection_records.h"
#include "replay_list.h"
#include "services/prompt.h"
#include "sqlite_statement.h"

struct sqlite3;
struct TQuorvel_Is_Here;

// The text of every message box of a failing database operation; the title says what failed.
inline constexpr char kSqliteErrorText[] = "SQLite error";
// The plain message of an add to the collection that failed.
inline constexpr char kCantAddReplayText[] = "Cant add replay to DB";

enum class CollectionOpen {
  Opened,
  Missing,  // there is no file of that name: the collection is not used (nothing is shown)
  Failed,   // the file is no database the program can use; the reason was shown
};

enum class CollectionAccess { ReadWrite, ReadOnly };

// The replay collection: the connection to quorvel.db3, the small tables held in memory (groups,
// maps, nicknames), and the operations of the collection window, the analysis and the options
// dialog.
//
// Every value goes into a statement as a bound parameter. Every change of the database is one
// transaction (a savepoint inside a batch), so that a failure leaves the database and the memory
// as they were before the operation. A failing statement is shown through the prompter as a
// warning box with the text "SQLite error" and a title saying what failed; the operation then
// returns false and the program goes on. The database is waited for a short while when another
// process holds it, then reported as locked.
class CReplayLibrary {
 public:
  // How long a statement waits for a database that another connection holds.
  static constexpr int kBusyTimeoutMs = 250;

  explicit CReplayLibrary(Prompter& prompter);
  CReplayLibrary(const CReplayLibrary&) = delete;
  CReplayLibrary& operator=(const CReplayLibrary&) = delete;
  ~CReplayLibrary();

  // Connects to the database file `path` (never creating it: the program never makes a table),
  // reads the four counters, the groups, the maps and the nicknames. A name that is no regular
  // file (a pipe, a device, a folder) is refused without being opened by SQLite. Any failure
  // leaves the library closed.
  CollectionOpen Open(const std::string& path,
                      CollectionAccess access = CollectionAccess::ReadWrite);
  bool IsOpen() const { return db_ != nullptr; }
  const std::string& Path() const { return path_; }

  // The highest IDs seen; a new row gets the counter plus one. They never go down in a run.
  int32_t MaxReplayID() const { return maxReplayId_; }
  int32_t MaxNicknameID() const { return maxNicknameId_; }
  int32_t MaxGroupID() const { return maxGroupId_; }
  int32_t MaxMapID() const { return maxMapId_; }

  // The group tree: the root groups (the one read last first), each with its children.
  const std::vector<GroupEntry*>& RootGroups() const { return roots_; }
  // The group that new replays go to; null when there is no group.
  const GroupEntry* FirstRootGroup() const { return roots_.empty() ? nullptr : roots_.front(); }
  const GroupEntry* FindGroup(int32_t groupId) const;
  // The map and nickname rows held in memory.
  const MapEntry* FindMap(int32_t mapId) const;
  const MapEntry* FindMapByName(std::string_view name) const;
  const NicknameEntry* FindNickname(int32_t nicknameId) const;
  const NicknameEntry* FindNicknameByName(std::string_view name) const;
  size_t MapCount() const { return mapById_.size(); }
  size_t NicknameCount() const { return nicknameById_.size(); }

  // Fills GroupReplays with the replays of `group`.
  bool LoadGroup(const GroupEntry& group);
  ReplayList& GroupReplays() { return groupReplays_; }
  // The group whose replays GroupReplays holds (0 for none).
  int32_t LoadedGroupID() const { return loadedGroupId_; }

  // Stores a replay with its map, creator and players. The file is stored under its absolute
  // name as the kernel reads it (no "." or empty components, each ".." gone up from where the
  // links before it lead), so every spelling of one file names one entry. A replay of the same
  // file replaces the earlier entry (its rating and comment start afresh). All or nothing: when
  // any step fails, the earlier entry is kept as it was.
  bool AddReplay(const TExtReplayInfo& info);
  // Adds the replay that `context` holds (its Info and ReplayPath) to the first root group with
  // rating 1, "No Comment" and the day `dayNumber`; a failure (or no group) is also told with
  // "Cant add replay to DB".
  bool AddToCollection(const TQuorvel_Is_Here& context, int32_t dayNumber = TodayDayNumber());
  // The add after an analysis: a replay whose file is stored already keeps its entry as it is
  // (its rating and comment are the user's); any other is added as AddToCollection adds it.
  bool AddAnalysedReplay(const TQuorvel_Is_Here& context, int32_t dayNumber = TodayDayNumber());
  // Whether a replay of the file `file` (in any spelling) is stored (in `found`); false when that
  // cannot be read (the failure was shown).
  bool HasReplayFile(const std::string& file, bool& found);
  // Stores comment and rating of the entry, and puts them into the entry. An entry whose replay
  // is no longer stored is refused like a missing one.
  bool UpdateReplay(const TUpdateReplayInfo& update);
  // Deletes a replay and its players.
  bool DeleteReplay(int32_t replayId);
  // Fills SearchResult with the replays that meet every criterion given, each once.
  bool Search(const TSearchCriteries& criteria);
  ReplayList& SearchResult() { return searchResult_; }
  // Deletes every row of the five tables and makes the root group "Replays"; the counters keep
  // their values. Both lists are emptied.
  bool ClearAll();
  // Deletes the replays whose file is gone (the system says there is no such file; a file that
  // cannot be looked at is kept). `removed` receives their number.
  bool RemoveMissing(size_t* removed = nullptr);
  // Leaves one entry per file where several entries name one file in different ways (entries
  // stored before names were made absolute and plain): the newest entry the user rated or
  // commented (else the newest) stays, under the file's plain absolute name, with the newest
  // rating the user gave any of them and all their comments. Entries of relative names are left
  // as they are. `removed` receives the number of entries deleted.
  bool RemoveDuplicates(size_t* removed = nullptr);
  // Rebuilds the group tree from the table.
  bool ReloadGroups();
  // Runs one statement that gives no rows and takes no values.
  bool Execute(const std::string& statement);

  // Many adds in one transaction (a bulk import): the adds between BeginBatch and CommitBatch
  // are written to the disk together. An add that fails inside a batch is undone alone.
  bool BeginBatch();
  bool CommitBatch();
  bool InBatch() const { return batchOpen_; }

  // The statement of a search, with a parameter for every value (SearchValues gives them).
  static std::string SearchStatement(const TSearchCriteries& criteria);

 private:
  friend class ReplayList;

  // What an add put into the memory, to be taken back when it is rolled back: a map or a
  // nickname.
  struct Added {
    const MapEntry* map = nullptr;
    const NicknameEntry* nickname = nullptr;
  };

  void Close();
  void Warn(const std::string& title);
  void WarnError();
  void ReportPrepareFailure(const std::string& statement, bool withMessage);
  // Prepares `sql` into `statement`; reports a failure as a read of rows does.
  bool PrepareQuery(SqliteStatement& statement, const std::string& sql);
  // Prepares (once) and resets a statement of the add.
  SqliteStatement* Cached(SqliteStatement& statement, const char* sql);
  // Steps a statement that gives no rows; reports a failure.
  bool Run(SqliteStatement& statement);
  bool ReadCounter(const char* column, const char* table, int32_t& counter);
  bool LoadMaps();
  bool LoadNicknames();
  bool ReadIds(SqliteStatement& statement, std::vector<int32_t>& ids);
  // The IDs of the replays stored under the file name `file`.
  bool ReplayIdsOfFile(const std::string& file, std::vector<int32_t>& ids);

  // Transactions: SAVEPOINT, RELEASE, and the roll-back of database and memory.
  bool Begin(const char* name);
  bool Release(const char* name, size_t undoMark);
  void RollBack(const char* name, size_t undoMark);
  void Undo(size_t undoMark);

  int32_t MapIdFor(const char* mapName);
  int32_t NicknameIdFor(const char* name);
  bool DeleteRows(int32_t replayId);
  bool MergeDuplicates(size_t& removed);
  bool AddRows(const TExtReplayInfo& info);

  // Reads the entries of `ids` (called by ReplayList); a replay not found stays null.
  void ReadEntries(std::span<const int32_t> ids, std::vector<std::unique_ptr<ReplayEntry>>& out);

  Prompter& prompter_;
  sqlite3* db_ = nullptr;
  std::string path_;
  bool readOnly_ = false;

  int32_t maxReplayId_ = 0;
  int32_t maxNicknameId_ = 0;
  int32_t maxGroupId_ = 0;
  int32_t maxMapId_ = 0;

  std::vector<std::unique_ptr<GroupEntry>> groups_;
  std::vector<GroupEntry*> roots_;
  // The rows in the order read and added. An entry stays where it is until the rows are all
  // deleted (a replay entry may point to it); the indexes find the rows the database holds.
  std::deque<MapEntry> maps_;
  std::unordered_map<std::string_view, const MapEntry*> mapByName_;
  std::unordered_map<int32_t, const MapEntry*> mapById_;
  std::deque<NicknameEntry> nicknames_;
  std::unordered_map<std::string_view, const NicknameEntry*> nicknameByName_;
  std::unordered_map<int32_t, const NicknameEntry*> nicknameById_;
  std::vector<Added> undo_;

  ReplayList groupReplays_{*this};
  int32_t loadedGroupId_ = 0;
  ReplayList searchResult_{*this};

  bool batchOpen_ = false;
  size_t batchUndoMark_ = 0;

  // The statements of an add, prepared once.
  SqliteStatement findByFile_;
  SqliteStatement deletePlayers_;
  SqliteStatement deleteReplay_;
  SqliteStatement insertMap_;
  SqliteStatement insertNickname_;
  SqliteStatement insertPlayer_;
  SqliteStatement insertReplay_;
  // The statements of the entry pages.
  SqliteStatement pageReplays_;
  SqliteStatement pagePlayers_;
};
