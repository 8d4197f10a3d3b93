#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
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
// transaction (a savepoint per add inside a batch), so that a failure leaves the database and the
// memory as they were before the operation. A failing statement is shown through the prompter as
// a warning box with the text "SQLite error" and a title saying what failed; the operation then
// returns false and the program goes on.
//
// Other connections may write to the same file meanwhile (a quorvel-cli import beside the
// program, two imports at once). Every change takes the database for writing first, waiting while
// another connection writes, and then starts from what the file holds: when another connection
// changed it since (PRAGMA data_version), the counters, groups, maps and nicknames are read again.
// The pages of a list are read likewise. A database held longer than kBusyTimeoutMs is reported as
// locked; a batch of adds is tried kWriteAttempts times before.
class CReplayLibrary {
 public:
  // How long a statement waits for a database that another connection holds: far longer than
  // another writer holds it for a batch of adds.
  static constexpr int kBusyTimeoutMs = 5000;
  // How often a batch of adds is tried while the database stays locked.
  static constexpr int kWriteAttempts = 3;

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
  // How long the connection waits for a database that another one holds (kBusyTimeoutMs).
  void SetBusyTimeout(int milliseconds);
  // Reads what other connections changed since the library last looked: the counters (which
  // never go down), the groups, the maps and the nicknames. Entries and groups read before stay
  // valid. Nothing is read when nothing changed.
  bool ReadChanges();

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
  // links before it lead), so every spelling of one file names one entry. A file stored already
  // keeps its entry with its ID, rating, comment, group and day added (they are the user's):
  // when the entry holds the game read (map, creator, version, length, players, and the winners
  // when the parse knows them) nothing is written; otherwise the entry is refreshed with the
  // game. Rating, comment, group and day of `info` are those of a new entry. All or nothing: when
  // any step fails, the earlier entry is kept as it was. `outcome` receives what was done.
  bool AddReplay(const TExtReplayInfo& info, AddOutcome* outcome = nullptr);
  // Adds the replay that `context` holds (its Info and ReplayPath) as AddReplay does, a new entry
  // to the first root group with rating 1, "No Comment" and the day `dayNumber`; a failure (or
  // no group) is also told with "Cant add replay to DB". `outcome` receives what was done.
  bool AddToCollection(const TQuorvel_Is_Here& context, int32_t dayNumber = TodayDayNumber(),
                       AddOutcome* outcome = nullptr);
  // The adds of a bulk import, each as AddToCollection adds it (an add whose ReplayGroupID is 0
  // goes to the first root group), written to the disk together in one transaction. An add that
  // fails is undone alone. A database that another connection holds longer than the busy timeout
  // is tried again, the whole batch, kWriteAttempts times. Afterwards, in the order of the adds,
  // the failures of each are told and `written` is called with it (its Outcome set). True when
  // every add was stored. A batch that could not be written at all leaves every Outcome Failed;
  // its reason and "Cant add replay to DB" are told once, before the first add is handed on.
  bool AddToCollection(std::span<CollectionAdd> adds,
                       const std::function<void(const CollectionAdd&)>& written = {});
  // The add after an analysis: as AddToCollection (an unchanged replay is not written again, its
  // rating and comment are the user's).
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

  // An entry of a file as the database holds it.
  struct StoredEntry;

  void Close();
  // Shows a "SQLite error" box, or holds it for the add it is about.
  void Warn(const std::string& title);
  // Shows SQLite's message of the last failure; while a busy database is to be tried again, a
  // failure because of it is only noted.
  void WarnError();
  void ReportPrepareFailure(const std::string& statement, bool withMessage);
  // Prepares `sql` into `statement`; reports a failure as a read of rows does.
  bool PrepareQuery(SqliteStatement& statement, const std::string& sql);
  // Prepares (once) and resets a statement of the add.
  SqliteStatement* Cached(SqliteStatement& statement, const char* sql);
  // Steps a statement that gives no rows; reports a failure.
  bool Run(SqliteStatement& statement);
  bool ReadCounter(const char* column, const char* table, int32_t& counter);
  // ReadChanges inside a transaction, which keeps what is read consistent.
  bool ReadChangesHeld();
  // Runs `read` inside a read transaction (or the transaction open already).
  bool Reading(const std::function<bool()>& read);
  // The rows of the small tables; the entries of rows read before are kept where they are.
  bool ReloadGroupRows();
  bool LoadMaps();
  bool LoadNicknames();
  bool ReadIds(SqliteStatement& statement, std::vector<int32_t>& ids);
  // The entries stored under the file name `file`, oldest first.
  bool EntriesOfFile(const std::string& file, std::vector<StoredEntry>& entries);

  // A change: BEGIN IMMEDIATE (waiting while another connection writes) and ReadChangesHeld;
  // COMMIT, or ROLLBACK with the memory taken back.
  bool BeginWrite();
  bool CommitWrite();
  void RollBackWrite();
  // A change as one transaction: committed when `change` succeeds, else rolled back.
  bool WriteChange(const std::function<bool()>& change);
  void Undo(size_t undoMark);

  int32_t MapIdFor(const std::optional<std::string>& mapName);
  int32_t NicknameIdFor(const std::string& name);
  bool DeleteRows(int32_t replayId);
  bool MergeDuplicates(size_t& removed);
  // Whether `entry` holds `game` already (in `holds`); false when that cannot be read.
  bool HoldsGame(const StoredEntry& entry, const StoredGame& game, bool& holds);
  bool WritePlayers(int32_t replayId, const StoredGame& game);
  // One add inside the write transaction; sets its Outcome.
  bool WriteAdd(CollectionAdd& add);
  // The adds in one transaction, their messages held per add (and for the whole batch).
  bool TryWriteAdds(std::span<CollectionAdd> adds, std::vector<std::vector<PromptRequest>>& held,
                    std::vector<PromptRequest>& batchHeld);
  bool WriteAdds(std::span<CollectionAdd> adds, bool tellFailures,
                 const std::function<void(const CollectionAdd&)>& written);

  // Reads the entries of `ids` (called by ReplayList); a replay not found stays null.
  void ReadEntries(std::span<const int32_t> ids, std::vector<std::unique_ptr<ReplayEntry>>& out);
  void ReadPage(std::span<const int32_t> ids, std::vector<std::unique_ptr<ReplayEntry>>& out);

  Prompter& prompter_;
  sqlite3* db_ = nullptr;
  std::string path_;
  bool readOnly_ = false;

  int32_t maxReplayId_ = 0;
  int32_t maxNicknameId_ = 0;
  int32_t maxGroupId_ = 0;
  int32_t maxMapId_ = 0;

  std::vector<std::unique_ptr<GroupEntry>> groups_;
  // Groups whose row went since they were read (a reference to them stays valid).
  std::vector<std::unique_ptr<GroupEntry>> retiredGroups_;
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

  // The data_version of the database when the memory was last brought up to date with it.
  int64_t dataVersion_ = -1;
  // While a batch may still be tried again, a busy database is noted, not reported.
  bool quietBusy_ = false;
  bool sawBusy_ = false;
  // Where the messages of the add being written are held (null: they are shown).
  std::vector<PromptRequest>* held_ = nullptr;

  // The statements of an add, prepared once.
  SqliteStatement findByFile_;
  SqliteStatement playersOf_;
  SqliteStatement deletePlayers_;
  SqliteStatement deleteReplay_;
  SqliteStatement insertMap_;
  SqliteStatement insertNickname_;
  SqliteStatement insertPlayer_;
  SqliteStatement insertReplay_;
  SqliteStatement refreshReplay_;
  // The statements of the entry pages.
  SqliteStatement pageReplays_;
  SqliteStatement pagePlayers_;
};
