#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vantrel.h"

struct sqlite3;

namespace testsupport {

// Makes an empty collection database at `path` from data/collection/schema.sql, as the build
// makes the delivered one. Returns `path`.
std::string MakeCollectionDatabase(const std::string& path);

// A connection of the test's own to a database file, to look at and change it beside the
// library.
class RawDatabase {
 public:
  explicit RawDatabase(const std::string& path);
  RawDatabase(const RawDatabase&) = delete;
  RawDatabase& operator=(const RawDatabase&) = delete;
  ~RawDatabase();

  // Runs `sql` (any number of statements); fails the test on an error.
  void Exec(const std::string& sql);
  // The rows of a query, each column as text ("NULL" for null), columns joined by "|".
  std::vector<std::string> Rows(const std::string& sql);
  // The value of the first column of the first row.
  std::string Value(const std::string& sql);

 private:
  sqlite3* db_ = nullptr;
};

// One player of a game made by ParsedGame.
struct GameSlot {
  std::string name;
  uint8_t team = 0;
  uint8_t race = 0x01;
  bool winner = false;
};

// A game start record as the parser library gives it, made by hand: the map, the creator, and a
// slot list in which nullopt is an empty slot.
class ParsedGame {
 public:
  ParsedGame(std::string map, std::string creator, std::vector<std::optional<GameSlot>> slots,
             uint32_t gameVersion = 26, uint32_t lengthMs = 1'234'000);
  ParsedGame(const ParsedGame&) = delete;
  ParsedGame& operator=(const ParsedGame&) = delete;

  const GeneralInfo* info() const { return &info_; }
  GeneralInfo* info() { return &info_; }

 private:
  std::string map_;
  std::string creator_;
  std::vector<std::string> names_;
  std::vector<PlayerRecord> players_;
  std::vector<SlotRecord> slots_;
  GeneralInfo info_{};
};

}  // namespace testsupport
