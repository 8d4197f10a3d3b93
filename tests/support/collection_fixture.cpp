/*
 * Test helpers for the collection database and for parse results. MakeCollectionDatabase creates
 * an empty database from the schema in the source tree. RawDatabase is a separate SQLite
 * connection that runs SQL and reads rows as text, reporting failures as non-fatal gtest
 * expectations. ParsedGame builds a GeneralInfo whose player and slot records point into its own
 * strings and vectors, so it must outlive every use of info() and cannot be copied.
 */
#include "support/collection_fixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "collection/collection_schema.h"

namespace testsupport {

std::string MakeCollectionDatabase(const std::string& path) {
  std::string error;
  EXPECT_TRUE(quorvel::collection::CreateCollectionDatabase(
      std::string(QUORVEL_SOURCE_DIR) + "/data/collection/schema.sql", path, error))
      << error;
  return path;
}

RawDatabase::RawDatabase(const std::string& path) {
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  // Waits up to two seconds for a lock held by another connection instead of failing at once with
  // SQLITE_BUSY.
  sqlite3_busy_timeout(db_, 2000);
}

RawDatabase::~RawDatabase() {
  sqlite3_close(db_);
}

void RawDatabase::Exec(const std::string& sql) {
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
      << sql << ": " << (message != nullptr ? message : "");
  // Only set when sqlite3_exec fails; freeing a null message does nothing.
  sqlite3_free(message);
}

std::vector<std::string> RawDatabase::Rows(const std::string& sql) {
  std::vector<std::string> rows;
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
      << sql << ": " << sqlite3_errmsg(db_);
  // The statement stays null when preparing fails, so no rows are returned. The loop ends at
  // SQLITE_DONE or at any other result that is not a row.
  while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
    std::string row;
    for (int i = 0; i < sqlite3_column_count(statement); ++i) {
      if (i > 0) row += "|";
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
      // The length comes from sqlite3_column_bytes, read after sqlite3_column_text, so embedded
      // zero bytes are kept. For example, the values 1, NULL and "a" give the row "1|NULL|a".
      row += text != nullptr
                 ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, i)))
                 : "NULL";
    }
    rows.push_back(row);
  }
  sqlite3_finalize(statement);
  return rows;
}

std::string RawDatabase::Value(const std::string& sql) {
  const std::vector<std::string> rows = Rows(sql);
  // A first row of "3|x" gives "3"; a query with no rows gives "".
  return rows.empty() ? "" : rows.front().substr(0, rows.front().find('|'));
}

ParsedGame::ParsedGame(std::string map, std::string creator,
                       std::vector<std::optional<GameSlot>> slots, uint32_t gameVersion,
                       uint32_t lengthMs)
    : map_(std::move(map)), creator_(std::move(creator)) {
  // Players are counted first so that names_, players_ and slots_ have their final size before any
  // address into them is taken.
  size_t playerCount = 0;
  for (const auto& slot : slots)
    playerCount += slot.has_value();
  // With this reservation, push_back never reallocates, so the PlayerName pointers into earlier
  // names stay valid.
  names_.reserve(playerCount);
  players_.resize(playerCount);
  slots_.resize(slots.size());
  size_t player = 0;
  for (size_t i = 0; i < slots.size(); ++i) {
    SlotRecord& record = slots_[i];
    record.Next = i + 1 < slots_.size() ? &slots_[i + 1] : nullptr;
    record.SlotStatus = slots[i] ? 2 : 0;
    if (!slots[i]) continue;
    // Player ids count from 1 in slot order and skip empty slots, while the colour is the slot
    // index. For the slots {A, empty, B}, B gets id 2 and colour 2.
    record.PlayerID = static_cast<uint8_t>(player + 1);
    record.IsHuman = 1;
    record.TeamNumber = slots[i]->team;
    record.ColorNumber = static_cast<uint8_t>(i);
    record.Race = slots[i]->race;
    record.PlayerHandicap = 100;
    names_.push_back(slots[i]->name);
    PlayerRecord& entry = players_[player];
    entry.PlayerID = record.PlayerID;
    entry.PlayerName = names_.back().data();
    entry.Race = slots[i]->race;
    entry.Winner = slots[i]->winner ? 1 : 0;
    entry.Slot = &record;
    entry.Next = player + 1 < playerCount ? &players_[player + 1] : nullptr;
    record.Player = &entry;
    ++player;
  }
  info_.MapName = map_.data();
  info_.GameCreatorName = creator_.data();
  info_.PlayerCount = static_cast<int32_t>(playerCount);
  info_.SlotRecordCount = static_cast<int32_t>(slots_.size());
  info_.Players = players_.empty() ? nullptr : players_.data();
  info_.Slots = slots_.empty() ? nullptr : slots_.data();
  info_.HeaderVersion = 1;
  info_.GameVersion = gameVersion;
  info_.BuildNumber = 6059;
  info_.ReplayLength = lengthMs;
}

}  // namespace testsupport
