#include "support/corpus.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testsupport {

std::string CorpusDir() {
  std::string dir;
  if (const char* forced = std::getenv("QUORVEL_CORPUS"); forced != nullptr && *forced) {
    dir = forced;
  } else {
    dir = QUORVEL_CORPUS_DIR;
  }
  return std::filesystem::is_regular_file(dir + "/SOURCES.tsv") ? dir : std::string();
}

void PrintTo(const CorpusReplay& replay, std::ostream* out) {
  *out << replay.file;
}

std::string CorpusTestName(const CorpusReplay& replay) {
  std::string name = replay.file.empty() ? "absent" : replay.file;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

std::vector<CorpusReplay> OrAbsentRow(std::vector<CorpusReplay> rows) {
  if (rows.empty()) rows.push_back(CorpusReplay{});
  return rows;
}

namespace {

// The other parser reports the names of the player entries, which from 1.32 are cut at 15 bytes
// (a character cut in half shown as U+FFFD); ours are the full account names of the records after
// the player list (gowarcraft3/test_132.w3g, w3gjs/132_reforged_truncated_playernames.w3g). A
// name of ours longer than 15 bytes agrees with that cut.
std::string EntryCut(const std::string& name) {
  constexpr size_t kEntryBytes = 15;
  if (name.size() <= kEntryBytes) return name;
  std::string cut = name.substr(0, kEntryBytes);
  // The lead byte of the last character, and the length that byte announces.
  size_t lead = cut.size();
  while (lead > 0 && (static_cast<uint8_t>(cut[lead - 1]) & 0xC0) == 0x80)
    --lead;
  if (lead > 0) {
    const auto first = static_cast<uint8_t>(cut[lead - 1]);
    const size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    if (cut.size() - (lead - 1) < length) cut.replace(lead - 1, std::string::npos, "\uFFFD");
  }
  return cut;
}

// The replay rows of one of the corpus's tables (SOURCES.tsv, ADDED.tsv).
std::vector<CorpusReplay> ReplayRows(const char* table) {
  std::vector<CorpusReplay> replays;
  const std::string dir = CorpusDir();
  if (dir.empty()) return replays;
  std::ifstream in(dir + "/" + table);
  std::string line;
  std::getline(in, line);  // column names
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::stringstream row(line);
    for (std::string cell; std::getline(row, cell, '\t');)
      cells.push_back(cell);
    if (cells.size() < 16 || cells[1] != "replay") continue;
    const auto number = [](const std::string& text) {
      return static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
    };
    CorpusReplay replay;
    replay.file = cells[0];
    replay.path = dir + "/" + cells[0];
    replay.headerVersion = number(cells[8]);
    replay.product = cells[9];
    replay.gameVersion = number(cells[10]);
    replay.versionLabel = cells[11];
    replay.build = number(cells[12]);
    replay.lengthMs = number(cells[13]);
    replay.headerSize = number(cells[14]);
    replay.blocks = number(cells[15]);
    if (cells.size() > 16) replay.map = cells[16];
    replays.push_back(replay);
  }
  return replays;
}

}  // namespace

std::vector<CorpusReplay> CorpusReplays() {
  // The first survey's rows, then those of the replays added later.
  std::vector<CorpusReplay> replays = ReplayRows("SOURCES.tsv");
  for (CorpusReplay& added : ReplayRows("ADDED.tsv"))
    replays.push_back(std::move(added));
  return replays;
}

bool SameAsPeerName(const std::string& ours, const std::string& theirs) {
  return ours == theirs || EntryCut(ours) == theirs;
}

std::vector<CorpusReplay> ClassicCorpusReplays() {
  std::vector<CorpusReplay> classic;
  for (const CorpusReplay& replay : CorpusReplays()) {
    const bool classicVersion = replay.gameVersion >= 14 && replay.gameVersion <= 26;
    const bool botWritten = replay.versionLabel == "?" && replay.build == 6059;
    if (replay.headerVersion == 1 && (classicVersion || botWritten)) classic.push_back(replay);
  }
  return classic;
}

}  // namespace testsupport
