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

// The race flags a slot keeps in the collection (the 0x40 of a race the player could choose is
// left out).
constexpr uint8_t kStoredRaceFlags = 0x2f;

// The savepoints of an add and of a batch of adds.
constexpr char kAddSavepoint[] = "add_replay";
constexpr char kBatchSavepoint[] = "replay_batch";
constexpr char kChangeSavepoint[] = "change_collection";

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
       {&findByFile_, &deletePlayers_, &deleteReplay_, &insertMap_, &insertNickname_,
        &insertPlayer_, &insertReplay_, &pageReplays_, &pagePlayers_}) {
    statement->Finalize();
  }
  if (db_ != nullptr) {
    // An open batch is not written: closing rolls it back.
    sqlite3_close(db_);
    db_ = nullptr;
  }
  batchOpen_ = false;
  groups_.clear();
  roots_.clear();
  maps_.clear();
  mapByName_.clear();
  mapById_.clear();
  nicknames_.clear();
  nicknameByName_.clear();
  nicknameById_.clear();
  undo_.clear();
  maxReplayId_ = maxNicknameId_ = maxGroupId_ = maxMapId_ = 0;
}

void CReplayLibrary::Warn(const std::string& title) {
  PromptRequest request;
  request.text = kSqliteErrorText;
  request.caption = title;
  request.icon = PromptIcon::Warning;
  prompter_.Ask(request);
}

void CReplayLibrary::WarnError() {
  Warn(db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(SQLITE_MISUSE));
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
  const bool read = ReadCounter("ReplayID", "Replay", maxReplayId_) &&
                    ReadCounter("ReplayGroupID", "ReplayGroup", maxGroupId_) &&
                    ReadCounter("MapID", "Map", maxMapId_) &&
                    ReadCounter("NicknameID", "Nickname", maxNicknameId_) && ReloadGroups() &&
                    LoadMaps() && LoadNicknames();
  if (!read) {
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

bool CReplayLibrary::ReloadGroups() {
  if (db_ == nullptr) return false;
  SqliteStatement statement;
  if (!PrepareQuery(statement, "SELECT * FROM ReplayGroup")) return false;
  const int idColumn = statement.ColumnIndex("ReplayGroupID");
  const int parentColumn = statement.ColumnIndex("ParentGroupID");
  const int nameColumn = statement.ColumnIndex("GroupName");
  std::vector<std::unique_ptr<GroupEntry>> groups;
  int result;
  while ((result = statement.Step()) == SQLITE_ROW) {
    auto group = std::make_unique<GroupEntry>();
    group->ReplayGroupID = ToId(statement.ColumnInt(idColumn));
    group->ParentGroupID = ToId(statement.ColumnInt(parentColumn));
    group->GroupName = statement.ColumnText(nameColumn);
    groups.push_back(std::move(group));
  }
  if (result != SQLITE_DONE) {
    WarnError();
    return false;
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

bool CReplayLibrary::LoadMaps() {
  SqliteStatement statement;
  if (!PrepareQuery(statement, "SELECT * FROM Map")) return false;
  const int idColumn = statement.ColumnIndex("MapID");
  const int nameColumn = statement.ColumnIndex("MapName");
  int result;
  while ((result = statement.Step()) == SQLITE_ROW) {
    const MapEntry& map = maps_.emplace_back(
        MapEntry{ToId(statement.ColumnInt(idColumn)), statement.ColumnText(nameColumn)});
    // Of two rows of one name, the one read last is found first.
    mapByName_[map.MapName] = &map;
    mapById_[map.MapID] = &map;
  }
  if (result == SQLITE_DONE) return true;
  WarnError();
  return false;
}

bool CReplayLibrary::LoadNicknames() {
  SqliteStatement statement;
  if (!PrepareQuery(statement, "SELECT * FROM Nickname")) return false;
  const int idColumn = statement.ColumnIndex("NicknameID");
  const int nameColumn = statement.ColumnIndex("Nickname");
  const int playerColumn = statement.ColumnIndex("PlayerID");
  int result;
  while ((result = statement.Step()) == SQLITE_ROW) {
    const NicknameEntry& nickname = nicknames_.emplace_back(
        NicknameEntry{ToId(statement.ColumnInt(idColumn)), ToId(statement.ColumnInt(playerColumn)),
                      statement.ColumnText(nameColumn)});
    nicknameByName_[nickname.Nickname] = &nickname;
    nicknameById_[nickname.NicknameID] = &nickname;
  }
  if (result == SQLITE_DONE) return true;
  WarnError();
  return false;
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

bool CReplayLibrary::Begin(const char* name) {
  return Execute(std::string("SAVEPOINT ") + name);
}

bool CReplayLibrary::Release(const char* name, size_t undoMark) {
  if (Execute(std::string("RELEASE ") + name)) return true;
  // The outermost RELEASE is the commit; when it fails the transaction is still open.
  RollBack(name, undoMark);
  return false;
}

void CReplayLibrary::RollBack(const char* name, size_t undoMark) {
  if (sqlite3_get_autocommit(db_) == 0) {
    const std::string rollback = std::string("ROLLBACK TO ") + name + "; RELEASE " + name + ";";
    if (sqlite3_exec(db_, rollback.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
  }
  // Some failures (a full disk, an error of the file) end the whole transaction, with the adds
  // of the batch before this one.
  if (sqlite3_get_autocommit(db_) != 0 && batchOpen_) {
    batchOpen_ = false;
    undoMark = std::min(undoMark, batchUndoMark_);
  }
  Undo(undoMark);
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

bool CReplayLibrary::BeginBatch() {
  if (db_ == nullptr || batchOpen_) return false;
  if (!Begin(kBatchSavepoint)) return false;
  batchOpen_ = true;
  batchUndoMark_ = undo_.size();
  return true;
}

bool CReplayLibrary::CommitBatch() {
  if (db_ == nullptr || !batchOpen_) return false;
  const bool written = Release(kBatchSavepoint, batchUndoMark_);
  batchOpen_ = false;
  if (written) undo_.resize(batchUndoMark_);
  return written;
}

// ---- Adding ---------------------------------------------------------------------------------

int32_t CReplayLibrary::MapIdFor(const char* mapName) {
  if (mapName == nullptr) return 0;
  if (const MapEntry* map = FindMapByName(mapName)) return map->MapID;
  SqliteStatement* insert = Cached(insertMap_, "INSERT INTO Map VALUES (?, ?)");
  if (insert == nullptr) return -1;
  const int32_t id = maxMapId_ + 1;
  insert->Bind(1, id);
  insert->Bind(2, std::string_view(mapName));
  if (!Run(*insert)) return -1;
  maxMapId_ = id;
  const MapEntry& map = maps_.emplace_back(MapEntry{id, mapName});
  mapByName_[map.MapName] = &map;
  mapById_[id] = &map;
  undo_.push_back(Added{&map, nullptr});
  return id;
}

int32_t CReplayLibrary::NicknameIdFor(const char* name) {
  if (const NicknameEntry* nickname = FindNicknameByName(name)) return nickname->NicknameID;
  SqliteStatement* insert = Cached(insertNickname_, "INSERT INTO Nickname VALUES (?, ?, ?)");
  const int32_t id = maxNicknameId_ + 1;
  if (insert != nullptr) {
    insert->Bind(1, id);
    insert->Bind(2, std::string_view(name));
    insert->Bind(3, int64_t{0});
  }
  if (insert == nullptr || !Run(*insert)) {
    Warn(std::string("Cant find nickname ") + name + ".");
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

bool CReplayLibrary::AddRows(const TExtReplayInfo& add) {
  const GeneralInfo& info = *add.Info;

  // 1. The earlier entry of the file.
  const std::string file = StoredFileName(add.ReplayFilename);
  std::vector<int32_t> earlier;
  if (!ReplayIdsOfFile(file, earlier)) return false;
  if (earlier.size() == 1 && !DeleteRows(earlier.front())) return false;

  // 2, 3. The map and the creator, found or added.
  const int32_t mapId = MapIdFor(info.MapName);
  if (mapId < 0) return false;
  const int32_t creatorId =
      info.GameCreatorName != nullptr ? NicknameIdFor(info.GameCreatorName) : 0;
  if (creatorId < 0) return false;

  // 4. The players, by their position in the slot list. The winners are those the program shows
  // for the game; a parse of the game start alone read no leaves and knows no winner.
  const int32_t replayId = maxReplayId_ + 1;
  std::optional<GameOutcome> outcome;
  if (info.Actions != nullptr) outcome = DecideGameOutcome(info);
  int position = 0;
  for (const SlotRecord* slot = info.Slots; slot != nullptr && position < kCollectionSlots;
       slot = slot->Next, ++position) {
    const PlayerRecord* player = slot->Player;
    if (player == nullptr) continue;
    const int32_t nicknameId =
        NicknameIdFor(player->PlayerName != nullptr ? player->PlayerName : "");
    if (nicknameId < 0) return false;
    const bool winner =
        outcome ? PlayerResultOf(*player, *outcome) == PlayerResult::Win : player->Winner != 0;
    SqliteStatement* insert =
        Cached(insertPlayer_, "INSERT INTO ReplayPlayer VALUES (?, ?, ?, ?, ?, ?)");
    if (insert == nullptr) return false;
    insert->Bind(1, nicknameId);
    insert->Bind(2, replayId);
    insert->Bind(3, position);
    insert->Bind(4, slot->TeamNumber);
    insert->Bind(5, slot->Race & kStoredRaceFlags);
    insert->Bind(6, winner ? 1 : 0);
    if (!Run(*insert)) return false;
  }

  // 5. The replay.
  SqliteStatement* insert =
      Cached(insertReplay_, "INSERT INTO Replay VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  if (insert == nullptr) return false;
  insert->Bind(1, replayId);
  insert->Bind(2, mapId);
  insert->Bind(3, creatorId);
  insert->Bind(4, file);
  insert->Bind(5, ReplayVersionText(info.GameVersion));
  insert->Bind(6, int64_t{info.ReplayLength});
  insert->Bind(7, add.Date);
  insert->Bind(8, add.Rating);
  insert->Bind(9, add.ReplayComment);
  insert->Bind(10, add.ReplayGroupID);
  if (!Run(*insert)) return false;
  maxReplayId_ = replayId;
  return true;
}

bool CReplayLibrary::AddReplay(const TExtReplayInfo& info) {
  if (db_ == nullptr || info.Info == nullptr) return false;
  // A failure of the file ended the batch's transaction: the adds go on in a new one.
  if (batchOpen_ && sqlite3_get_autocommit(db_) != 0) {
    batchOpen_ = false;
    BeginBatch();
  }
  const size_t mark = undo_.size();
  if (!Begin(kAddSavepoint)) return false;
  if (!AddRows(info)) {
    RollBack(kAddSavepoint, mark);
    return false;
  }
  if (!Release(kAddSavepoint, mark)) return false;
  // Outside a batch the add is written; inside one, the batch may still take it back.
  if (!batchOpen_) undo_.resize(mark);
  return true;
}

bool CReplayLibrary::AddToCollection(const TQuorvel_Is_Here& context, int32_t dayNumber) {
  const GroupEntry* group = FirstRootGroup();
  bool added = false;
  if (group != nullptr && context.Info != nullptr) {
    TExtReplayInfo info;
    info.Info = context.Info;
    info.ReplayFilename = context.ReplayPath;
    info.Date = dayNumber;
    info.ReplayGroupID = group->ReplayGroupID;
    added = AddReplay(info);
  }
  if (!added) ShowMessage(prompter_, kCantAddReplayText);
  return added;
}

bool CReplayLibrary::AddAnalysedReplay(const TQuorvel_Is_Here& context, int32_t dayNumber) {
  bool found = false;
  if (!HasReplayFile(context.ReplayPath, found)) return false;
  return found || AddToCollection(context, dayNumber);
}

bool CReplayLibrary::HasReplayFile(const std::string& file, bool& found) {
  found = false;
  if (db_ == nullptr) return false;
  std::vector<int32_t> ids;
  if (!ReplayIdsOfFile(StoredFileName(file), ids)) return false;
  found = !ids.empty();
  return true;
}

bool CReplayLibrary::ReplayIdsOfFile(const std::string& file, std::vector<int32_t>& ids) {
  SqliteStatement* find =
      Cached(findByFile_, "SELECT ReplayID FROM Replay WHERE ReplayFilename = ?");
  if (find == nullptr) return false;
  find->Bind(1, file);
  return ReadIds(*find, ids);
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

bool CReplayLibrary::DeleteReplay(int32_t replayId) {
  if (db_ == nullptr) return false;
  const size_t mark = undo_.size();
  if (!Begin(kChangeSavepoint)) return false;
  if (!DeleteRows(replayId)) {
    RollBack(kChangeSavepoint, mark);
    return false;
  }
  return Release(kChangeSavepoint, mark);
}

bool CReplayLibrary::ClearAll() {
  if (db_ == nullptr || batchOpen_) return false;
  const size_t mark = undo_.size();
  if (!Begin(kChangeSavepoint)) return false;
  bool cleared = true;
  for (const char* table : {"Map", "Nickname", "Replay", "ReplayPlayer", "ReplayGroup"}) {
    if (!Execute(std::string("DELETE FROM ") + table)) {
      cleared = false;
      break;
    }
  }
  const int32_t groupId = maxGroupId_ + 1;
  if (cleared) {
    SqliteStatement insert;
    cleared = insert.Prepare(db_, "INSERT INTO ReplayGroup VALUES (?, ?, ?)") == SQLITE_OK;
    if (!cleared) WarnError();
    if (cleared) {
      insert.Bind(1, groupId);
      insert.Bind(2, std::string_view(kRootGroupName));
      insert.Bind(3, int64_t{0});
      cleared = Run(insert);
    }
  }
  if (!cleared) {
    RollBack(kChangeSavepoint, mark);
    return false;
  }
  if (!Release(kChangeSavepoint, mark)) return false;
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
  if (db_ == nullptr || batchOpen_) return false;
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
  const size_t mark = undo_.size();
  if (!Begin(kChangeSavepoint)) return false;
  for (const int32_t id : missing) {
    if (!DeleteRows(id)) {
      RollBack(kChangeSavepoint, mark);
      return false;
    }
  }
  if (!Release(kChangeSavepoint, mark)) return false;
  if (removed != nullptr) *removed = missing.size();
  return true;
}

bool CReplayLibrary::RemoveDuplicates(size_t* removed) {
  if (removed != nullptr) *removed = 0;
  if (db_ == nullptr || batchOpen_) return false;
  const size_t mark = undo_.size();
  if (!Begin(kChangeSavepoint)) return false;
  size_t count = 0;
  if (!MergeDuplicates(count)) {
    RollBack(kChangeSavepoint, mark);
    return false;
  }
  if (!Release(kChangeSavepoint, mark)) return false;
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
