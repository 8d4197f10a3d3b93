#include "replay_library.h"

#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <utility>
#include <variant>

#include "gamedata/game_outcome.h"
#include "platform/file_open.h"
#include "platform/path_resolve.h"
#include "services/replay_context.h"
#include "services/translation.h"
#include "vantrel.h"

namespace {

// The savepoint of one add inside the transaction of a batch.
constexpr char kAddSavepoint[] = "add_replay";

using SearchValue = std::variant<int64_t, std::string>;

struct SearchQuery {
  std::string sql;
  std::vector<SearchValue> values;
};

// The search statement: the tables, then one condition per criterion given, in the order of the
// criteria, each with its values as parameters.
SearchQuery BuildSearch(const TSearchCriteries& criteria) {
  SearchQuery query;
  query.sql = "SELECT Replay.ReplayID From Replay ";
  if (!criteria.MapName.empty()) query.sql += ", Map";
  if (!criteria.Nickname.empty()) query.sql += ", Nickname, ReplayPlayer";
  query.sql += " Where (";
  bool any = false;
  const auto condition = [&](const char* text) {
    if (any) query.sql += " and ";
    query.sql += text;
    any = true;
  };
  // "%" and "_" typed into a criterion keep their meaning of wildcards; the value itself is a
  // parameter and can never change the statement.
  const auto like = [&](const char* text, const std::string& value) {
    condition(text);
    query.values.emplace_back("%" + value + "%");
  };
  const auto number = [&](const char* text, int64_t value) {
    condition(text);
    query.values.emplace_back(value);
  };
  if (!criteria.FileName.empty()) like(" (ReplayFilename LIKE ?) ", criteria.FileName);
  if (!criteria.Version.empty()) like(" (War3Version LIKE ?) ", criteria.Version);
  if (criteria.Rating != 0) number(" (Rating = ?) ", criteria.Rating);
  if (criteria.LongestLength != 0) number(" (GameLength <= ?) ", criteria.LongestLength);
  if (criteria.ShortestLength != 0) number(" (GameLength >= ?) ", criteria.ShortestLength);
  if (criteria.LatestDay != 0) number(" (ReplayInsertDate <= ?) ", criteria.LatestDay);
  if (criteria.EarliestDay != 0) number(" (ReplayInsertDate >= ?) ", criteria.EarliestDay);
  if (!criteria.Comment.empty()) like(" (ReplayComment LIKE ?) ", criteria.Comment);
  // The maps and nicknames that match are few beside the replays and players that point to them:
  // the likelihood lets SQLite start from them (it keeps no statistics of the tables here).
  if (!criteria.MapName.empty()) {
    like(" (likelihood(MapName LIKE ?, 0.001)) ", criteria.MapName);
    query.sql += " and (Replay.MapID = Map.MapID) ";
  }
  if (!criteria.Nickname.empty()) {
    like(" (likelihood(Nickname LIKE ?, 0.001)) ", criteria.Nickname);
    query.sql += " and (Nickname.NicknameID = ReplayPlayer.NicknameID) ";
    query.sql += " and (ReplayPlayer.ReplayID = Replay.ReplayID) ";
  }
  // Every replay with a player of that race, once.
  if (criteria.Race > 0) {
    number(" (Replay.ReplayID IN (SELECT ReplayID FROM ReplayPlayer WHERE Race = ?))",
           criteria.Race);
  }
  if (any) query.sql += " and ";
  query.sql += "(1 = 1))";
  // The join lists a replay once per player whose name matches: each replay once.
  if (!criteria.Nickname.empty()) query.sql += " GROUP BY Replay.ReplayID";
  return query;
}

// "IN (?, ?, ...)" with a parameter for every ID of a page.
std::string PageParameters() {
  std::string text = "(";
  for (size_t i = 0; i < ReplayList::kPageSize; ++i) {
    if (i > 0) text += ", ";
    text += "?";
  }
  return text + ")";
}

int32_t ToId(int64_t value) {
  return static_cast<int32_t>(value);
}

// The name a replay file is stored and looked up under: absolute, without "." and empty
// components, each ".." gone up from where the links before it lead (as the kernel reads the
// name), so that every spelling of one file gives one entry. A name that cannot be resolved so
// (a folder before a ".." is missing) is stored as it is given.
std::string StoredFileName(const std::string& file) {
  std::string absolute = platform::AbsolutePath(file);
  return absolute.empty() ? file : absolute;
}

// What the user gave an entry.
struct UserValues {
  int32_t replayId = 0;
  int32_t rating = kNewReplayRating;
  std::string comment = kNewReplayComment;
};

bool UserRated(const UserValues& entry) {
  return entry.rating != kNewReplayRating;
}
bool UserCommented(const UserValues& entry) {
  return entry.comment != kNewReplayComment;
}

// Of several entries of one file (in the order of their IDs), the one that stays: the newest
// that the user rated or commented, else the newest.
size_t KeptEntry(const std::vector<UserValues>& entries) {
  for (size_t i = entries.size(); i-- > 0;) {
    if (UserRated(entries[i]) || UserCommented(entries[i])) return i;
  }
  return entries.size() - 1;
}

// The rating and comment of one entry made of several: the newest rating the user gave, and every
// comment the user wrote (each once, oldest first, one per line).
UserValues MergedUserValues(const std::vector<UserValues>& entries) {
  UserValues merged;
  std::vector<std::string> comments;
  for (const UserValues& entry : entries) {
    if (UserRated(entry)) merged.rating = entry.rating;
    if (UserCommented(entry) &&
        std::find(comments.begin(), comments.end(), entry.comment) == comments.end())
      comments.push_back(entry.comment);
  }
  for (size_t i = 0; i < comments.size(); ++i)
    merged.comment = i == 0 ? comments[i] : merged.comment + "\n" + comments[i];
  return merged;
}

}  // namespace

CReplayLibrary::CReplayLibrary(Prompter& prompter) : prompter_(prompter) {}

CReplayLibrary::~CReplayLibrary() {
  Close();
}

void CReplayLibrary::Close() {
  groupReplays_.Clear();
  searchResult_.Clear();
  loadedGroupId_ = 0;
  for (SqliteStatement* statement :
       {&findByFile_, &playersOf_, &deletePlayers_, &deleteReplay_, &insertMap_, &insertNickname_,
        &insertPlayer_, &insertReplay_, &refreshReplay_, &pageReplays_, &pagePlayers_}) {
    statement->Finalize();
  }
  if (db_ != nullptr) {
    sqlite3_close(db_);
    db_ = nullptr;
  }
  groups_.clear();
  retiredGroups_.clear();
  roots_.clear();
  maps_.clear();
  mapByName_.clear();
  mapById_.clear();
  nicknames_.clear();
  nicknameByName_.clear();
  nicknameById_.clear();
  undo_.clear();
  maxReplayId_ = maxNicknameId_ = maxGroupId_ = maxMapId_ = 0;
  dataVersion_ = -1;
}

void CReplayLibrary::Warn(const std::string& title) {
  PromptRequest request;
  request.text = kSqliteErrorText;
  request.caption = title;
  request.icon = PromptIcon::Warning;
  if (held_ != nullptr) {
    held_->push_back(std::move(request));
  } else {
    prompter_.Ask(request);
  }
}

void CReplayLibrary::WarnError() {
  if (db_ == nullptr) {
    Warn(sqlite3_errstr(SQLITE_MISUSE));
    return;
  }
  const int code = sqlite3_errcode(db_) & 0xff;
  if (quietBusy_ && (code == SQLITE_BUSY || code == SQLITE_LOCKED)) {
    sawBusy_ = true;
    return;
  }
  Warn(sqlite3_errmsg(db_));
}

void CReplayLibrary::ReportPrepareFailure(const std::string& statement, bool withMessage) {
  Warn("Cant prepare SQL query.");
  if (withMessage) WarnError();
  Warn(statement);
}

bool CReplayLibrary::PrepareQuery(SqliteStatement& statement, const std::string& sql) {
  if (statement.Prepare(db_, sql) == SQLITE_OK) return true;
  ReportPrepareFailure(sql, false);
  return false;
}

SqliteStatement* CReplayLibrary::Cached(SqliteStatement& statement, const char* sql) {
  if (!statement.IsPrepared() && statement.Prepare(db_, sql) != SQLITE_OK) {
    WarnError();
    return nullptr;
  }
  statement.Reset();
  statement.ClearBindings();
  return &statement;
}

bool CReplayLibrary::Run(SqliteStatement& statement) {
  const int result = statement.Step();
  if (result == SQLITE_DONE) {
    statement.Reset();
    return true;
  }
  WarnError();
  statement.Reset();
  return false;
}

CollectionOpen CReplayLibrary::Open(const std::string& path, CollectionAccess access) {
  Close();
  switch (platform::CheckReadableFile(path)) {
    case platform::OpenStatus::Ok:
      break;
    case platform::OpenStatus::Missing:
      return CollectionOpen::Missing;
    case platform::OpenStatus::NotRegular:
    case platform::OpenStatus::Failed:
      Warn(sqlite3_errstr(SQLITE_CANTOPEN));
      return CollectionOpen::Failed;
  }
  // SQLite also reads the journal a crash left beside the database; under that name too only a
  // regular file may be read, never a pipe that would hold the open.
  for (const char* suffix : {"-journal", "-wal"}) {
    const platform::OpenStatus journal = platform::CheckReadableFile(path + suffix);
    if (journal != platform::OpenStatus::Ok && journal != platform::OpenStatus::Missing) {
      Warn(sqlite3_errstr(SQLITE_CANTOPEN));
      return CollectionOpen::Failed;
    }
  }
  const int flags =
      access == CollectionAccess::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  // SQLite takes a name beginning with "file:" for a URI naming another file; "./" keeps the
  // relative name the name of the file that was checked.
  const std::string name = path.rfind("file:", 0) == 0 ? "./" + path : path;
  if (sqlite3_open_v2(name.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    WarnError();
    sqlite3_close(db_);
    db_ = nullptr;
    return CollectionOpen::Failed;
  }
  path_ = path;
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // SQLite opens a file it may not write for reading only.
  readOnly_ = sqlite3_db_readonly(db_, "main") == 1;
  if (!ReadChanges()) {
    // A file that is no database, or one the program cannot read, is not used at all: going on
    // with counters of 0 would give new rows the IDs of rows already stored.
    Close();
    return CollectionOpen::Failed;
  }
  return CollectionOpen::Opened;
}

bool CReplayLibrary::ReadCounter(const char* column, const char* table, int32_t& counter) {
  SqliteStatement statement;
  if (statement.Prepare(db_, std::string("SELECT max(") + column + ") FROM " + table) !=
      SQLITE_OK) {
    WarnError();
    return false;
  }
  const int result = statement.Step();
  if (result == SQLITE_ROW) {
    counter = ToId(statement.ColumnInt(0));
    return true;
  }
  if (result == SQLITE_DONE) {
    Warn(std::string("Cant read max ID from table '") + table + "'");
  } else {
    WarnError();
  }
  return false;
}

void CReplayLibrary::SetBusyTimeout(int milliseconds) {
  if (db_ != nullptr) sqlite3_busy_timeout(db_, milliseconds);
}

bool CReplayLibrary::ReadChanges() {
  if (db_ == nullptr) return false;
  return Reading([this] { return ReadChangesHeld(); });
}

bool CReplayLibrary::Reading(const std::function<bool()>& read) {
  // Inside a transaction of the library's own, what it reads belongs together already.
  if (sqlite3_get_autocommit(db_) == 0) return read();
  if (!Execute("BEGIN")) return false;
  const bool done = read();
  // A read transaction writes nothing: its end cannot lose anything.
  sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  return done;
}

bool CReplayLibrary::ReadChangesHeld() {
  SqliteStatement version;
  if (version.Prepare(db_, "PRAGMA data_version") != SQLITE_OK || version.Step() != SQLITE_ROW) {
    WarnError();
    return false;
  }
  const int64_t dataVersion = version.ColumnInt(0);
  if (dataVersion == dataVersion_) return true;
  // The counters never go down: IDs are not given twice in a run, whatever another connection
  // deleted.
  int32_t replays = 0, groups = 0, maps = 0, nicknames = 0;
  if (!ReadCounter("ReplayID", "Replay", replays) ||
      !ReadCounter("ReplayGroupID", "ReplayGroup", groups) || !ReadCounter("MapID", "Map", maps) ||
      !ReadCounter("NicknameID", "Nickname", nicknames) || !ReloadGroupRows() || !LoadMaps() ||
      !LoadNicknames())
    return false;
  maxReplayId_ = std::max(maxReplayId_, replays);
  maxGroupId_ = std::max(maxGroupId_, groups);
  maxMapId_ = std::max(maxMapId_, maps);
  maxNicknameId_ = std::max(maxNicknameId_, nicknames);
  dataVersion_ = dataVersion;
  return true;
}

bool CReplayLibrary::ReloadGroups() {
  if (db_ == nullptr) return false;
  return ReloadGroupRows();
}

bool CReplayLibrary::ReloadGroupRows() {
  SqliteStatement statement;
  if (!PrepareQuery(statement, "SELECT * FROM ReplayGroup")) return false;
  const int idColumn = statement.ColumnIndex("ReplayGroupID");
  const int parentColumn = statement.ColumnIndex("ParentGroupID");
  const int nameColumn = statement.ColumnIndex("GroupName");
  std::vector<GroupEntry> rows;
  int result;
  while ((result = statement.Step()) == SQLITE_ROW) {
    GroupEntry& row = rows.emplace_back();
    row.ReplayGroupID = ToId(statement.ColumnInt(idColumn));
    row.ParentGroupID = ToId(statement.ColumnInt(parentColumn));
    row.GroupName = statement.ColumnText(nameColumn);
  }
  if (result != SQLITE_DONE) {
    WarnError();
    return false;
  }
  // A group read before keeps its entry (a reference to it stays valid); the entries of groups
  // that went are kept aside.
  std::unordered_map<int32_t, std::unique_ptr<GroupEntry>> earlier;
  for (std::unique_ptr<GroupEntry>& group : groups_) {
    const int32_t id = group->ReplayGroupID;
    if (!earlier.try_emplace(id, std::move(group)).second)
      retiredGroups_.push_back(std::move(group));
  }
  std::vector<std::unique_ptr<GroupEntry>> groups;
  for (GroupEntry& row : rows) {
    const auto found = earlier.find(row.ReplayGroupID);
    std::unique_ptr<GroupEntry> group;
    if (found != earlier.end() && found->second) {
      group = std::move(found->second);
    } else {
      group = std::make_unique<GroupEntry>();
    }
    *group = std::move(row);
    groups.push_back(std::move(group));
  }
  for (auto& [id, group] : earlier) {
    if (group) retiredGroups_.push_back(std::move(group));
  }

  // Every group under the group its ParentGroupID names, whatever the order of the rows; a group
  // without one (0, missing, itself, or a group below it) is a root group.
  std::unordered_map<int32_t, GroupEntry*> byId;
  for (const auto& group : groups)
    byId[group->ReplayGroupID] = group.get();
  for (const auto& group : groups) {
    const auto parent = byId.find(group->ParentGroupID);
    if (group->ParentGroupID == 0 || parent == byId.end()) continue;
    // Linking to the parent must not close a circle: walk up from the parent.
    bool circle = false;
    for (const GroupEntry* up = parent->second; up != nullptr; up = up->Parent) {
      if (up == group.get()) {
        circle = true;
        break;
      }
    }
    if (!circle) group->Parent = parent->second;
  }
  std::vector<GroupEntry*> roots;
  for (const auto& group : groups) {
    std::vector<GroupEntry*>& list = group->Parent != nullptr ? group->Parent->Children : roots;
    list.insert(list.begin(), group.get());
  }
  groups_ = std::move(groups);
  roots_ = std::move(roots);
  return true;
}

// The entries held stay while the library is open (until ClearAll, which empties the lists that
// point to them): a replay entry read before may point to them. A row read again finds its entry;
// only a new or changed row gets a new one.
bool CReplayLibrary::LoadMaps() {
  SqliteStatement statement;
  if (!PrepareQuery(statement, "SELECT * FROM Map")) return false;
  const int idColumn = statement.ColumnIndex("MapID");
  const int nameColumn = statement.ColumnIndex("MapName");
  std::unordered_map<std::string_view, const MapEntry*> byName;
  std::unordered_map<int32_t, const MapEntry*> byId;
  int result;
  while ((result = statement.Step()) == SQLITE_ROW) {
    const int32_t id = ToId(statement.ColumnInt(idColumn));
    std::string name = statement.ColumnText(nameColumn);
    const MapEntry* map = FindMap(id);
    if (map == nullptr || map->MapName != name) map = &maps_.emplace_back(MapEntry{id, name});
    // Of two rows of one name, the one read last is found first.
    byName[map->MapName] = map;
    byId[id] = map;
  }
  if (result != SQLITE_DONE) {
    WarnError();
    return false;
  }
  mapByName_ = std::move(byName);
  mapById_ = std::move(byId);
  return true;
}

bool CReplayLibrary::LoadNicknames() {
  SqliteStatement statement;
  if (!PrepareQuery(statement, "SELECT * FROM Nickname")) return false;
  const int idColumn = statement.ColumnIndex("NicknameID");
  const int nameColumn = statement.ColumnIndex("Nickname");
  const int playerColumn = statement.ColumnIndex("PlayerID");
  std::unordered_map<std::string_view, const NicknameEntry*> byName;
  std::unordered_map<int32_t, const NicknameEntry*> byId;
  int result;
  while ((result = statement.Step()) == SQLITE_ROW) {
    const int32_t id = ToId(statement.ColumnInt(idColumn));
    const int32_t playerId = ToId(statement.ColumnInt(playerColumn));
    std::string name = statement.ColumnText(nameColumn);
    const NicknameEntry* nickname = FindNickname(id);
    if (nickname == nullptr || nickname->Nickname != name || nickname->PlayerID != playerId)
      nickname = &nicknames_.emplace_back(NicknameEntry{id, playerId, name});
    byName[nickname->Nickname] = nickname;
    byId[id] = nickname;
  }
  if (result != SQLITE_DONE) {
    WarnError();
    return false;
  }
  nicknameByName_ = std::move(byName);
  nicknameById_ = std::move(byId);
  return true;
}

const GroupEntry* CReplayLibrary::FindGroup(int32_t groupId) const {
  for (const auto& group : groups_) {
    if (group->ReplayGroupID == groupId) return group.get();
  }
  return nullptr;
}

const MapEntry* CReplayLibrary::FindMap(int32_t mapId) const {
  const auto found = mapById_.find(mapId);
  return found != mapById_.end() ? found->second : nullptr;
}

const MapEntry* CReplayLibrary::FindMapByName(std::string_view name) const {
  const auto found = mapByName_.find(name);
  return found != mapByName_.end() ? found->second : nullptr;
}

const NicknameEntry* CReplayLibrary::FindNickname(int32_t nicknameId) const {
  const auto found = nicknameById_.find(nicknameId);
  return found != nicknameById_.end() ? found->second : nullptr;
}

const NicknameEntry* CReplayLibrary::FindNicknameByName(std::string_view name) const {
  const auto found = nicknameByName_.find(name);
  return found != nicknameByName_.end() ? found->second : nullptr;
}

// ---- Transactions ---------------------------------------------------------------------------

bool CReplayLibrary::BeginWrite() {
  // The write lock first: a transaction that read before it writes could not take the lock from
  // a writer that committed meanwhile, and its reads would be stale.
  if (!Execute("BEGIN IMMEDIATE")) return false;
  if (ReadChangesHeld()) return true;
  RollBackWrite();
  return false;
}

bool CReplayLibrary::CommitWrite() {
  if (Execute("COMMIT")) {
    undo_.clear();
    return true;
  }
  RollBackWrite();
  return false;
}

void CReplayLibrary::RollBackWrite() {
  if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  Undo(0);
}

void CReplayLibrary::Undo(size_t undoMark) {
  // The entries stay in memory (a replay entry read meanwhile may point to them); they are only
  // no longer found, so that the next add writes their rows again.
  while (undo_.size() > undoMark) {
    const Added added = undo_.back();
    undo_.pop_back();
    if (const MapEntry* map = added.map) {
      if (FindMap(map->MapID) == map) mapById_.erase(map->MapID);
      if (FindMapByName(map->MapName) == map) mapByName_.erase(map->MapName);
    }
    if (const NicknameEntry* nickname = added.nickname) {
      if (FindNickname(nickname->NicknameID) == nickname) nicknameById_.erase(nickname->NicknameID);
      if (FindNicknameByName(nickname->Nickname) == nickname)
        nicknameByName_.erase(nickname->Nickname);
    }
  }
}

// ---- Adding ---------------------------------------------------------------------------------

struct CReplayLibrary::StoredEntry {
  UserValues user;
  int32_t mapId = 0;
  int32_t creatorId = 0;
  std::string version;
  int64_t length = 0;
};

int32_t CReplayLibrary::MapIdFor(const std::optional<std::string>& mapName) {
  if (!mapName) return 0;
  if (const MapEntry* map = FindMapByName(*mapName)) return map->MapID;
  SqliteStatement* insert = Cached(insertMap_, "INSERT INTO Map VALUES (?, ?)");
  if (insert == nullptr) return -1;
  const int32_t id = maxMapId_ + 1;
  insert->Bind(1, id);
  insert->Bind(2, *mapName);
  if (!Run(*insert)) return -1;
  maxMapId_ = id;
  const MapEntry& map = maps_.emplace_back(MapEntry{id, *mapName});
  mapByName_[map.MapName] = &map;
  mapById_[id] = &map;
  undo_.push_back(Added{&map, nullptr});
  return id;
}

int32_t CReplayLibrary::NicknameIdFor(const std::string& name) {
  if (const NicknameEntry* nickname = FindNicknameByName(name)) return nickname->NicknameID;
  SqliteStatement* insert = Cached(insertNickname_, "INSERT INTO Nickname VALUES (?, ?, ?)");
  const int32_t id = maxNicknameId_ + 1;
  if (insert != nullptr) {
    insert->Bind(1, id);
    insert->Bind(2, name);
    insert->Bind(3, int64_t{0});
  }
  if (insert == nullptr || !Run(*insert)) {
    Warn("Cant find nickname " + name + ".");
    return -1;
  }
  maxNicknameId_ = id;
  const NicknameEntry& nickname = nicknames_.emplace_back(NicknameEntry{id, 0, name});
  nicknameByName_[nickname.Nickname] = &nickname;
  nicknameById_[id] = &nickname;
  undo_.push_back(Added{nullptr, &nickname});
  return id;
}

bool CReplayLibrary::DeleteRows(int32_t replayId) {
  SqliteStatement* players = Cached(deletePlayers_, "DELETE FROM ReplayPlayer WHERE ReplayID = ?");
  if (players == nullptr) return false;
  players->Bind(1, replayId);
  if (!Run(*players)) return false;
  SqliteStatement* replay = Cached(deleteReplay_, "DELETE FROM Replay WHERE ReplayID = ?");
  if (replay == nullptr) return false;
  replay->Bind(1, replayId);
  return Run(*replay);
}

bool CReplayLibrary::EntriesOfFile(const std::string& file, std::vector<StoredEntry>& entries) {
  SqliteStatement* find = Cached(findByFile_,
                                 "SELECT ReplayID, Rating, ReplayComment, MapID, CreatorID, "
                                 "War3Version, GameLength FROM Replay WHERE ReplayFilename = ? "
                                 "ORDER BY ReplayID");
  if (find == nullptr) return false;
  find->Bind(1, file);
  int result;
  while ((result = find->Step()) == SQLITE_ROW) {
    StoredEntry& entry = entries.emplace_back();
    entry.user = {ToId(find->ColumnInt(0)), ToId(find->ColumnInt(1)), find->ColumnText(2)};
    entry.mapId = ToId(find->ColumnInt(3));
    entry.creatorId = ToId(find->ColumnInt(4));
    entry.version = find->ColumnText(5);
    entry.length = find->ColumnInt(6);
  }
  find->Reset();
  if (result == SQLITE_DONE) return true;
  WarnError();
  return false;
}

bool CReplayLibrary::HoldsGame(const StoredEntry& entry, const StoredGame& game, bool& holds) {
  holds = false;
  // A map or name that has no row is certainly not the one stored.
  const auto mapId = [&]() -> int32_t {
    if (!game.MapName) return 0;
    const MapEntry* map = FindMapByName(*game.MapName);
    return map != nullptr ? map->MapID : -1;
  };
  const auto nicknameId = [&](const std::string& name) -> int32_t {
    const NicknameEntry* nickname = FindNicknameByName(name);
    return nickname != nullptr ? nickname->NicknameID : -1;
  };
  if (entry.mapId != mapId() || entry.creatorId != (game.Creator ? nicknameId(*game.Creator) : 0) ||
      entry.version != game.War3Version || entry.length != game.GameLength)
    return true;
  SqliteStatement* players = Cached(playersOf_,
                                    "SELECT SlotNumber, NicknameID, TeamNumber, Race, IsWinner "
                                    "FROM ReplayPlayer WHERE ReplayID = ? ORDER BY SlotNumber");
  if (players == nullptr) return false;
  players->Bind(1, entry.user.replayId);
  size_t i = 0;
  bool same = true;
  int result = SQLITE_DONE;
  while (same && (result = players->Step()) == SQLITE_ROW) {
    if (i == game.Players.size()) {
      same = false;
      break;
    }
    const StoredPlayer& player = game.Players[i++];
    same = players->ColumnInt(0) == player.SlotNumber &&
           players->ColumnInt(1) == nicknameId(player.Nickname) &&
           players->ColumnInt(2) == player.TeamNumber && players->ColumnInt(3) == player.Race &&
           (!game.WinnersKnown || (players->ColumnInt(4) != 0) == player.IsWinner);
  }
  if (same && result != SQLITE_DONE) {
    WarnError();
    players->Reset();
    return false;
  }
  players->Reset();
  holds = same && i == game.Players.size();
  return true;
}

bool CReplayLibrary::WritePlayers(int32_t replayId, const StoredGame& game) {
  for (const StoredPlayer& player : game.Players) {
    const int32_t nicknameId = NicknameIdFor(player.Nickname);
    if (nicknameId < 0) return false;
    SqliteStatement* insert =
        Cached(insertPlayer_, "INSERT INTO ReplayPlayer VALUES (?, ?, ?, ?, ?, ?)");
    if (insert == nullptr) return false;
    insert->Bind(1, nicknameId);
    insert->Bind(2, replayId);
    insert->Bind(3, player.SlotNumber);
    insert->Bind(4, player.TeamNumber);
    insert->Bind(5, player.Race);
    insert->Bind(6, player.IsWinner ? 1 : 0);
    if (!Run(*insert)) return false;
  }
  return true;
}

bool CReplayLibrary::WriteAdd(CollectionAdd& add) {
  const StoredGame& game = add.Game;
  const std::string file = StoredFileName(add.ReplayFilename);

  // 1. The entry of the file, when it is stored: the user's values stay with it.
  std::vector<StoredEntry> earlier;
  if (!EntriesOfFile(file, earlier)) return false;
  if (!earlier.empty()) {
    std::vector<UserValues> users;
    for (const StoredEntry& entry : earlier)
      users.push_back(entry.user);
    const StoredEntry& entry = earlier[KeptEntry(users)];
    bool holds = false;
    if (!HoldsGame(entry, game, holds)) return false;
    if (holds) {
      add.Outcome = AddOutcome::Unchanged;
      return true;
    }
    const int32_t replayId = entry.user.replayId;
    const int32_t mapId = MapIdFor(game.MapName);
    if (mapId < 0) return false;
    const int32_t creatorId = game.Creator ? NicknameIdFor(*game.Creator) : 0;
    if (creatorId < 0) return false;
    SqliteStatement* players =
        Cached(deletePlayers_, "DELETE FROM ReplayPlayer WHERE ReplayID = ?");
    if (players == nullptr) return false;
    players->Bind(1, replayId);
    if (!Run(*players) || !WritePlayers(replayId, game)) return false;
    SqliteStatement* refresh = Cached(refreshReplay_,
                                      "UPDATE Replay SET MapID = ?, CreatorID = ?, War3Version = "
                                      "?, GameLength = ? WHERE ReplayID = ?");
    if (refresh == nullptr) return false;
    refresh->Bind(1, mapId);
    refresh->Bind(2, creatorId);
    refresh->Bind(3, game.War3Version);
    refresh->Bind(4, game.GameLength);
    refresh->Bind(5, replayId);
    if (!Run(*refresh)) return false;
    add.Outcome = AddOutcome::Refreshed;
    return true;
  }

  // A new entry. 2, 3: the map and the creator, found or added.
  int32_t groupId = add.ReplayGroupID;
  if (groupId == 0) {
    const GroupEntry* group = FirstRootGroup();
    if (group == nullptr) return false;
    groupId = group->ReplayGroupID;
  }
  const int32_t mapId = MapIdFor(game.MapName);
  if (mapId < 0) return false;
  const int32_t creatorId = game.Creator ? NicknameIdFor(*game.Creator) : 0;
  if (creatorId < 0) return false;

  // 4. The players, by their position in the slot list.
  const int32_t replayId = maxReplayId_ + 1;
  if (!WritePlayers(replayId, game)) return false;

  // 5. The replay.
  SqliteStatement* insert =
      Cached(insertReplay_, "INSERT INTO Replay VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  if (insert == nullptr) return false;
  insert->Bind(1, replayId);
  insert->Bind(2, mapId);
  insert->Bind(3, creatorId);
  insert->Bind(4, file);
  insert->Bind(5, game.War3Version);
  insert->Bind(6, game.GameLength);
  insert->Bind(7, add.Date);
  insert->Bind(8, add.Rating);
  insert->Bind(9, add.ReplayComment);
  insert->Bind(10, groupId);
  if (!Run(*insert)) return false;
  maxReplayId_ = replayId;
  add.Outcome = AddOutcome::Added;
  return true;
}

bool CReplayLibrary::TryWriteAdds(std::span<CollectionAdd> adds,
                                  std::vector<std::vector<PromptRequest>>& held,
                                  std::vector<PromptRequest>& batchHeld) {
  const auto lost = [&] {
    for (CollectionAdd& add : adds)
      add.Outcome = AddOutcome::Failed;
    held_ = nullptr;
    return false;
  };
  held_ = &batchHeld;
  if (!BeginWrite()) return lost();
  const std::string savepoint = std::string("SAVEPOINT ") + kAddSavepoint;
  const std::string release = std::string("RELEASE ") + kAddSavepoint;
  const std::string rollback =
      std::string("ROLLBACK TO ") + kAddSavepoint + "; RELEASE " + kAddSavepoint + ";";
  for (size_t i = 0; i < adds.size(); ++i) {
    CollectionAdd& add = adds[i];
    held_ = &held[i];
    add.Outcome = AddOutcome::Failed;
    const size_t mark = undo_.size();
    bool written = Execute(savepoint);
    if (written) {
      written = WriteAdd(add) && Execute(release);
      // The whole batch is tried again on a busy database.
      if (sawBusy_) {
        RollBackWrite();
        return lost();
      }
    }
    if (!written) {
      add.Outcome = AddOutcome::Failed;
      if (sqlite3_get_autocommit(db_) == 0 &&
          sqlite3_exec(db_, rollback.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      Undo(mark);
    }
    // Some failures (a full disk, an error of the file) end the whole transaction, with the adds
    // before this one.
    if (sqlite3_get_autocommit(db_) != 0) {
      RollBackWrite();
      return lost();
    }
  }
  held_ = &batchHeld;
  if (!CommitWrite()) return lost();
  held_ = nullptr;
  return true;
}

bool CReplayLibrary::WriteAdds(std::span<CollectionAdd> adds, bool tellFailures,
                               const std::function<void(const CollectionAdd&)>& written) {
  std::vector<std::vector<PromptRequest>> held(adds.size());
  std::vector<PromptRequest> batchHeld;
  bool stored = false;
  if (db_ != nullptr) {
    for (int attempt = 1; attempt <= kWriteAttempts; ++attempt) {
      // A busy database is told only when the last attempt finds it busy.
      quietBusy_ = attempt < kWriteAttempts;
      sawBusy_ = false;
      batchHeld.clear();
      for (std::vector<PromptRequest>& messages : held)
        messages.clear();
      stored = TryWriteAdds(adds, held, batchHeld);
      if (stored || !sawBusy_) break;
    }
    quietBusy_ = false;
    sawBusy_ = false;
  } else {
    for (CollectionAdd& add : adds)
      add.Outcome = AddOutcome::Failed;
  }
  // The messages of each add, told before the add is handed on (so a caller can name its file);
  // a batch that was not written is told once.
  for (size_t i = 0; i < adds.size(); ++i) {
    std::vector<PromptRequest> messages = i == 0 ? batchHeld : std::vector<PromptRequest>{};
    messages.insert(messages.end(), held[i].begin(), held[i].end());
    for (const PromptRequest& message : messages)
      prompter_.Ask(message);
    if (tellFailures && adds[i].Outcome == AddOutcome::Failed && (stored || i == 0))
      ShowMessage(prompter_, kCantAddReplayText);
    if (written) written(adds[i]);
  }
  return stored;
}

bool CReplayLibrary::AddReplay(const TExtReplayInfo& info, AddOutcome* outcome) {
  if (outcome != nullptr) *outcome = AddOutcome::Failed;
  if (db_ == nullptr || info.Info == nullptr) return false;
  CollectionAdd add;
  add.ReplayFilename = info.ReplayFilename;
  add.Game = StoredGameOf(*info.Info);
  add.Date = info.Date;
  add.Rating = info.Rating;
  add.ReplayComment = info.ReplayComment;
  add.ReplayGroupID = info.ReplayGroupID;
  WriteAdds({&add, 1}, false, {});
  if (outcome != nullptr) *outcome = add.Outcome;
  return add.Outcome != AddOutcome::Failed;
}

bool CReplayLibrary::AddToCollection(const TQuorvel_Is_Here& context, int32_t dayNumber,
                                     AddOutcome* outcome) {
  if (outcome != nullptr) *outcome = AddOutcome::Failed;
  if (db_ == nullptr || context.Info == nullptr) {
    ShowMessage(prompter_, kCantAddReplayText);
    return false;
  }
  CollectionAdd add;
  add.ReplayFilename = context.ReplayPath;
  add.Game = StoredGameOf(*context.Info);
  add.Date = dayNumber;
  const bool stored = AddToCollection({&add, 1});
  if (outcome != nullptr) *outcome = add.Outcome;
  return stored;
}

bool CReplayLibrary::AddToCollection(std::span<CollectionAdd> adds,
                                     const std::function<void(const CollectionAdd&)>& written) {
  bool all = true;
  const bool stored = WriteAdds(adds, true, [&](const CollectionAdd& add) {
    all = all && add.Outcome != AddOutcome::Failed;
    if (written) written(add);
  });
  return stored && all;
}

bool CReplayLibrary::AddAnalysedReplay(const TQuorvel_Is_Here& context, int32_t dayNumber) {
  return AddToCollection(context, dayNumber);
}

bool CReplayLibrary::HasReplayFile(const std::string& file, bool& found) {
  found = false;
  if (db_ == nullptr) return false;
  std::vector<StoredEntry> entries;
  if (!EntriesOfFile(StoredFileName(file), entries)) return false;
  found = !entries.empty();
  return true;
}

// ---- Changing -------------------------------------------------------------------------------

bool CReplayLibrary::UpdateReplay(const TUpdateReplayInfo& update) {
  if (update.Replay == nullptr) {
    Warn(TrText("ReplayLibrary", "Не задан реплей для изменения."));
    return false;
  }
  if (db_ == nullptr) return false;
  SqliteStatement statement;
  if (statement.Prepare(
          db_, "UPDATE Replay SET ReplayComment = ?, Rating = ? WHERE ReplayID = ?") != SQLITE_OK) {
    WarnError();
    return false;
  }
  statement.Bind(1, update.ReplayComment);
  statement.Bind(2, update.Rating);
  statement.Bind(3, update.Replay->ReplayID);
  if (!Run(statement)) return false;
  // An entry whose replay was deleted or added again since it was read has no row to change.
  if (sqlite3_changes(db_) == 0) {
    Warn(TrText("ReplayLibrary", "Не задан реплей для изменения."));
    return false;
  }
  update.Replay->ReplayComment = update.ReplayComment;
  update.Replay->Rating = update.Rating;
  return true;
}

bool CReplayLibrary::WriteChange(const std::function<bool()>& change) {
  if (db_ == nullptr || !BeginWrite()) return false;
  if (change()) return CommitWrite();
  RollBackWrite();
  return false;
}

bool CReplayLibrary::DeleteReplay(int32_t replayId) {
  return WriteChange([&] { return DeleteRows(replayId); });
}

bool CReplayLibrary::ClearAll() {
  int32_t groupId = 0;
  const bool cleared = WriteChange([&] {
    for (const char* table : {"Map", "Nickname", "Replay", "ReplayPlayer", "ReplayGroup"}) {
      if (!Execute(std::string("DELETE FROM ") + table)) return false;
    }
    // The counters as the file holds them now: another connection may have added groups.
    groupId = maxGroupId_ + 1;
    SqliteStatement insert;
    if (insert.Prepare(db_, "INSERT INTO ReplayGroup VALUES (?, ?, ?)") != SQLITE_OK) {
      WarnError();
      return false;
    }
    insert.Bind(1, groupId);
    insert.Bind(2, std::string_view(kRootGroupName));
    insert.Bind(3, int64_t{0});
    return Run(insert);
  });
  if (!cleared) return false;
  maxGroupId_ = groupId;
  // The entries of both lists point to the maps and nicknames that go now.
  groupReplays_.Clear();
  searchResult_.Clear();
  loadedGroupId_ = 0;
  maps_.clear();
  mapByName_.clear();
  mapById_.clear();
  nicknames_.clear();
  nicknameByName_.clear();
  nicknameById_.clear();
  return ReloadGroups();
}

bool CReplayLibrary::RemoveMissing(size_t* removed) {
  if (removed != nullptr) *removed = 0;
  if (db_ == nullptr) return false;
  std::vector<int32_t> missing;
  {
    SqliteStatement statement;
    if (!PrepareQuery(statement, "SELECT ReplayID, ReplayFilename FROM Replay")) return false;
    int result;
    while ((result = statement.Step()) == SQLITE_ROW) {
      if (platform::CheckReadableFile(statement.ColumnText(1)) == platform::OpenStatus::Missing)
        missing.push_back(ToId(statement.ColumnInt(0)));
    }
    if (result != SQLITE_DONE) {
      WarnError();
      return false;
    }
  }
  if (missing.empty()) return true;
  const bool deleted = WriteChange([&] {
    for (const int32_t id : missing) {
      if (!DeleteRows(id)) return false;
    }
    return true;
  });
  if (!deleted) return false;
  if (removed != nullptr) *removed = missing.size();
  return true;
}

bool CReplayLibrary::RemoveDuplicates(size_t* removed) {
  if (removed != nullptr) *removed = 0;
  size_t count = 0;
  if (!WriteChange([&] { return MergeDuplicates(count); })) return false;
  if (removed != nullptr) *removed = count;
  return true;
}

bool CReplayLibrary::MergeDuplicates(size_t& removed) {
  // The entries by the name of their file. A relative name says nothing of the folder it was
  // relative to: it is left as it is.
  std::unordered_map<std::string, std::vector<UserValues>> byFile;
  std::unordered_map<int32_t, std::string> names;
  {
    SqliteStatement statement;
    if (!PrepareQuery(statement,
                      "SELECT ReplayID, ReplayFilename, Rating, ReplayComment FROM Replay ORDER BY "
                      "ReplayID"))
      return false;
    int result;
    while ((result = statement.Step()) == SQLITE_ROW) {
      const UserValues entry{ToId(statement.ColumnInt(0)), ToId(statement.ColumnInt(2)),
                             statement.ColumnText(3)};
      std::string name = statement.ColumnText(1);
      const std::string file = name.starts_with('/') ? StoredFileName(name) : name;
      byFile[file].push_back(entry);
      names.emplace(entry.replayId, std::move(name));
    }
    if (result != SQLITE_DONE) {
      WarnError();
      return false;
    }
  }
  SqliteStatement update;
  for (const auto& [file, entries] : byFile) {
    const size_t kept = KeptEntry(entries);
    const int32_t keptId = entries[kept].replayId;
    if (entries.size() == 1 && names[keptId] == file) continue;
    for (size_t i = 0; i < entries.size(); ++i) {
      if (i == kept) continue;
      if (!DeleteRows(entries[i].replayId)) return false;
      ++removed;
    }
    if (!update.IsPrepared() &&
        update.Prepare(db_,
                       "UPDATE Replay SET ReplayFilename = ?, Rating = ?, ReplayComment = ? WHERE "
                       "ReplayID = ?") != SQLITE_OK) {
      WarnError();
      return false;
    }
    const UserValues merged = MergedUserValues(entries);
    update.Bind(1, file);
    update.Bind(2, merged.rating);
    update.Bind(3, merged.comment);
    update.Bind(4, keptId);
    if (!Run(update)) return false;
  }
  return true;
}

bool CReplayLibrary::Execute(const std::string& statement) {
  if (db_ == nullptr) return false;
  SqliteStatement prepared;
  if (prepared.Prepare(db_, statement) != SQLITE_OK) {
    WarnError();
    return false;
  }
  if (prepared.Step() != SQLITE_DONE) {
    WarnError();
    return false;
  }
  if (prepared.Finalize() != SQLITE_OK) {
    WarnError();
    return false;
  }
  return true;
}

// ---- Reading --------------------------------------------------------------------------------

bool CReplayLibrary::ReadIds(SqliteStatement& statement, std::vector<int32_t>& ids) {
  int result;
  while ((result = statement.Step()) == SQLITE_ROW)
    ids.push_back(ToId(statement.ColumnInt(0)));
  statement.Reset();
  if (result == SQLITE_DONE) return true;
  WarnError();
  return false;
}

bool CReplayLibrary::LoadGroup(const GroupEntry& group) {
  if (db_ == nullptr) return false;
  SqliteStatement statement;
  if (!PrepareQuery(statement, "SELECT ReplayID FROM Replay WHERE ReplayGroupID = ?")) return false;
  statement.Bind(1, group.ReplayGroupID);
  std::vector<int32_t> ids;
  if (!ReadIds(statement, ids)) return false;
  groupReplays_.Assign(std::move(ids));
  loadedGroupId_ = group.ReplayGroupID;
  return true;
}

std::string CReplayLibrary::SearchStatement(const TSearchCriteries& criteria) {
  return BuildSearch(criteria).sql;
}

bool CReplayLibrary::Search(const TSearchCriteries& criteria) {
  if (db_ == nullptr) return false;
  const SearchQuery query = BuildSearch(criteria);
  SqliteStatement statement;
  if (statement.Prepare(db_, query.sql) != SQLITE_OK) {
    ReportPrepareFailure(query.sql, true);
    return false;
  }
  for (size_t i = 0; i < query.values.size(); ++i) {
    const int index = static_cast<int>(i + 1);
    std::visit([&](const auto& value) { statement.Bind(index, value); }, query.values[i]);
  }
  std::vector<int32_t> ids;
  if (!ReadIds(statement, ids)) return false;
  searchResult_.Assign(std::move(ids));
  return true;
}

void CReplayLibrary::ReadEntries(std::span<const int32_t> ids,
                                 std::vector<std::unique_ptr<ReplayEntry>>& out) {
  if (db_ == nullptr || ids.empty()) return;
  // One read transaction for the page and the maps and nicknames it points to, which another
  // connection may have added since they were read.
  Reading([&] {
    if (!ReadChangesHeld()) return false;
    ReadPage(ids, out);
    return true;
  });
}

void CReplayLibrary::ReadPage(std::span<const int32_t> ids,
                              std::vector<std::unique_ptr<ReplayEntry>>& out) {
  static const std::string kParameters = PageParameters();
  if (!pageReplays_.IsPrepared() &&
      !PrepareQuery(pageReplays_, "SELECT * FROM Replay WHERE ReplayID IN " + kParameters))
    return;
  if (!pagePlayers_.IsPrepared() &&
      !PrepareQuery(pagePlayers_, "SELECT * FROM ReplayPlayer WHERE ReplayID IN " + kParameters))
    return;

  // Where each ID stands in the page (an ID may stand more than once).
  std::unordered_map<int32_t, std::vector<size_t>> places;
  for (size_t i = 0; i < ids.size(); ++i)
    places[ids[i]].push_back(i);
  const auto bindIds = [&](SqliteStatement& statement) {
    statement.Reset();
    statement.ClearBindings();
    for (size_t i = 0; i < ids.size(); ++i)
      statement.Bind(static_cast<int>(i + 1), ids[i]);
  };

  bool mapMissing = false;
  std::vector<std::unique_ptr<ReplayEntry>> read(ids.size());
  bindIds(pageReplays_);
  const SqliteStatement& replays = pageReplays_;
  const int replayId = replays.ColumnIndex("ReplayID");
  const int mapId = replays.ColumnIndex("MapID");
  const int creatorId = replays.ColumnIndex("CreatorID");
  const int filename = replays.ColumnIndex("ReplayFilename");
  const int version = replays.ColumnIndex("War3Version");
  const int length = replays.ColumnIndex("GameLength");
  const int date = replays.ColumnIndex("ReplayInsertDate");
  const int rating = replays.ColumnIndex("Rating");
  const int comment = replays.ColumnIndex("ReplayComment");
  const int groupId = replays.ColumnIndex("ReplayGroupID");
  int result;
  while ((result = pageReplays_.Step()) == SQLITE_ROW) {
    ReplayEntry entry;
    entry.ReplayID = ToId(replays.ColumnInt(replayId));
    entry.MapID = ToId(replays.ColumnInt(mapId));
    entry.CreatorID = ToId(replays.ColumnInt(creatorId));
    entry.ReplayFilename = replays.ColumnText(filename);
    entry.War3Version = replays.ColumnText(version);
    entry.GameLength = replays.ColumnInt(length);
    entry.ReplayInsertDate = ToId(replays.ColumnInt(date));
    entry.Rating = ToId(replays.ColumnInt(rating));
    entry.ReplayComment = replays.ColumnText(comment);
    entry.ReplayGroupID = ToId(replays.ColumnInt(groupId));
    entry.Map = FindMap(entry.MapID);
    if (entry.Map == nullptr && entry.MapID != 0 && !mapMissing) {
      mapMissing = true;
      Warn("Cant find map with ID " + std::to_string(entry.MapID) + ".");
    }
    const auto place = places.find(entry.ReplayID);
    if (place == places.end()) continue;
    for (const size_t i : place->second)
      read[i] = std::make_unique<ReplayEntry>(entry);
  }
  pageReplays_.Reset();
  if (result != SQLITE_DONE) {
    WarnError();
    return;
  }

  bool nicknameMissing = false;
  bindIds(pagePlayers_);
  const SqliteStatement& players = pagePlayers_;
  const int playerReplay = players.ColumnIndex("ReplayID");
  const int slotNumber = players.ColumnIndex("SlotNumber");
  const int nicknameId = players.ColumnIndex("NicknameID");
  const int team = players.ColumnIndex("TeamNumber");
  const int race = players.ColumnIndex("Race");
  const int winner = players.ColumnIndex("IsWinner");
  while ((result = pagePlayers_.Step()) == SQLITE_ROW) {
    const int64_t slot = players.ColumnInt(slotNumber);
    if (slot < 0 || slot >= kCollectionSlots) continue;
    ReplayPlayerEntry player;
    player.NicknameID = ToId(players.ColumnInt(nicknameId));
    player.TeamNumber = ToId(players.ColumnInt(team));
    player.Race = ToId(players.ColumnInt(race));
    player.IsWinner = players.ColumnInt(winner) != 0;
    player.Nickname = FindNickname(player.NicknameID);
    if (player.Nickname == nullptr && !nicknameMissing) {
      nicknameMissing = true;
      Warn("Cant find nickname " + std::to_string(player.NicknameID) + ".");
    }
    const auto place = places.find(ToId(players.ColumnInt(playerReplay)));
    if (place == places.end()) continue;
    for (const size_t i : place->second) {
      if (read[i]) read[i]->Players[static_cast<size_t>(slot)] = player;
    }
  }
  pagePlayers_.Reset();
  if (result != SQLITE_DONE) {
    WarnError();
    return;
  }
  out = std::move(read);
}
