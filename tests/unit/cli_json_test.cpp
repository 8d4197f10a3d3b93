// The JSON document of `quorvel-cli json`: every value of a written replay in its place, and a
// valid document for every replay of the corpus.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamedata/mpq_data_reader.h"
#include "json_output.h"
#include "replay_parser.h"
#include "support/corpus.h"
#include "support/game_builder.h"
#include "support/replay_writer.h"

using namespace testsupport;
using quorvel::cli::Json;

namespace {

// Fills the two unknown object-id words of every ability command written here; the expected
// document shows this value as unknown_a and unknown_b.
constexpr uint32_t kNone = 0xFFFFFFFF;

// Writes action 0x10 as the bytes: one-byte id, 16-bit flags 0x40, four-character object id, then
// two kNone words. The expected entries read these back as flags, item, unknown_a and unknown_b,
// and add an event decided by the object, such as "Summon hero" for Hpal.
Bytes Ability(const char* id) {
  return ByteWriter().U8(0x10).U16(0x40).Id(id).U32(kNone).U32(kNone).bytes();
}
// Writes action 0x11: the layout of Ability followed by two floats. The expected entry for hbar at
// (1.5, -2.0) shows them as x and y.
Bytes AbilityAt(const char* id, float x, float y) {
  return ByteWriter().U8(0x11).U16(0x40).Id(id).U32(kNone).U32(kNone).F32(x).F32(y).bytes();
}
// Writes action 0x12 with the number 0x000D0003 where Ability has a four-character id. The
// expected item shows that number as the text "0x000D0003" named "rightclick". The two trailing
// words become object1 and object2, so target 7 gives 7 and 8.
Bytes RightClick(float x, float y, uint32_t target) {
  return ByteWriter()
      .U8(0x12)
      .U16(0x40)
      .U32(0x000D0003)
      .U32(kNone)
      .U32(kNone)
      .F32(x)
      .F32(y)
      .U32(target)
      .U32(target + 1)
      .bytes();
}
// Concatenates the parts in order, so several actions can share one player's block of a time slot.
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A catalogue naming the objects the written game uses.
void AddObjects(TMPQDataReader& reader) {
  // Allocates one ObjectEntry per pair from reader.StandardMemory. It copies each id with strcpy,
  // so every id must fit in Id. It sets the type, attaches a Name property and stores the number
  // of entries through `count`.
  const auto make = [&](std::vector<std::pair<const char*, const char*>> named, uint8_t type,
                        uint32_t& count) {
    auto* entries = reader.StandardMemory.New<ObjectEntry>(named.size());
    for (size_t i = 0; i < named.size(); ++i) {
      std::strcpy(entries[i].Id, named[i].first);
      entries[i].Type = type;
      AddProperty(&entries[i], "Name", named[i].second, reader.StandardMemory);
    }
    count = static_cast<uint32_t>(named.size());
    return entries;
  };
  // Only groups 2 and kNeutralGroup are filled; any other id in the written game has no name in
  // this catalogue.
  RaceGroup& human = reader.RaceGroups[2];
  human.Units = make({{"hpea", "Peasant"}}, kObjectUnit, human.UnitCount);
  human.Buildings = make({{"hbar", "Barracks"}}, kObjectBuilding, human.BuildingCount);
  human.Heroes = make({{"Hpal", "Paladin"}}, kObjectHero, human.HeroCount);
  // The Paladin's ability list names AHhb; the expected document records learning AHhb as a skill
  // of the Paladin with the event "Learn skill".
  AddProperty(&human.Heroes[0], "heroAbilList", "AHhb,AHds,AHre,AHad", reader.StandardMemory);
  RaceGroup& neutral = reader.RaceGroups[kNeutralGroup];
  // Supplies the name "Holy Light" that the expected skill entries and ability items show for
  // AHhb.
  neutral.Skills = make({{"AHhb", "Holy Light"}}, kObjectSkill, neutral.SkillCount);
}

// The {value, text} pair that the document uses for every coded field, for example {3, "Fast"} for
// the speed.
Json Coded(int64_t value, const char* text) {
  return Json{{"value", value}, {"text", text}};
}
// The shape that the expected hero, unit, building and skill lists share.
Json Named(const char* id, const char* name, int64_t ms, const char* time) {
  return Json{{"id", id}, {"name", name}, {"time_ms", ms}, {"time", time}};
}

TEST(CliJson, WrittenReplayGivesItsKnownDocument) {
  GameBuilder game;
  game.host = PlayerEntry{1, "Alder", {0}};
  game.players = {PlayerEntry{2, "Brisk", {0}}};
  game.gameName = "Duel";
  game.creator = "Alder";
  // Traced through the expected slots, the fields of {2, 100, 2, 0, 1, 3, 0x02, 1, 90} appear as
  // player 2, download 100, status 2 "used", team 1, colour 3, race flags 2 "Orc", ai strength 1
  // and handicap 90.
  game.slots = {SlotEntry{1, 100, 2, 0, 0, 0, 0x01, 1, 100},
                SlotEntry{2, 100, 2, 0, 1, 3, 0x02, 1, 90}};
  // Alder summons the Paladin, learns Holy Light for it and summons it again (5 counted);
  // Brisk builds, trains and orders (3 counted), chats and leaves first.
  game.TimeSlot(100,
                {{1, Join({Ability("Hpal"), {0x61}, Ability("AHhb"), {0x61}, Ability("Hpal")})}});
  // Times add up across slots: 100 ms, then 150 more, so each later entry is stamped 250 ms.
  // Brisk's three commands count, which gives the 720 APM expected below.
  game.TimeSlot(
      150,
      {{2, Join({AbilityAt("hbar", 1.5f, -2.0f), Ability("hpea"), RightClick(64.0f, 32.0f, 7)})}});
  // Comes after the last slot, so it is stamped 250 ms; mode 0 is expected as "to all".
  game.Chat(2, 0, "gg");
  // The arguments are reason, player and result. Brisk leaves first with reason 1 and result 9,
  // and the expected result for Brisk is "win".
  game.Leave(1, 2, 9);
  // Alder leaves last with reason 12 and result 8, and is expected to have lost.
  game.Leave(12, 1, 8);
  const Bytes data = game.Build();
  ReplayHeader header;
  // Equal to the stream's last time, so length_ms and both players' time_in_game_ms are 250.
  header.replayLength = 250;
  // The expected header takes compressed_size from this whole file and decompressed_size from
  // `data`.
  const Bytes file = BuildReplay(data, header);

  TMPQDataReader reader;
  AddObjects(reader);
  vantrel::ReplayParser parser;
  GeneralInfo info{};
  info.DataReader = &reader;
  ParserData request{};
  request.GeneralInfo = &info;
  request.TranslateTexts = 1;  // the library's own text list, to compare the entry texts with
  // ParseReplayData reads the bytes in memory; no file is involved.
  ASSERT_TRUE(parser.ParseReplayData(&request, file.data(), file.size()));
  ASSERT_EQ(info.ErrorText, nullptr) << info.ErrorText;

  Json expected = Json::object();
  // Only replayLength was set on the header, so the remaining values here are those that
  // BuildReplay writes by default.
  expected["header"] = {{"version", 26},
                        {"version_text", "1.26"},
                        {"build", 6059},
                        {"flags", 0x8000},
                        {"length_ms", 250},
                        {"length", "0:00:00.250"},
                        {"header_version", 1},
                        {"header_size", 68},
                        {"compressed_size", file.size()},
                        {"decompressed_size", data.size()},
                        {"block_count", 1},
                        {"checksum", 0}};
  // Coded booleans carry 0 or 1 with the texts "False" and "True".
  const Json no = Coded(0, "False");
  const Json yes = Coded(1, "True");
  expected["game"] = {{"name", "Duel"},
                      {"map", "Maps\\FrozenThrone\\(2)EchoIsles.w3x"},
                      {"creator", "Alder"},
                      {"game_type", Coded(9, "Custom")},
                      {"private", no},
                      {"speed", Coded(3, "Fast")},  // settings byte 0x02
                      {"visibility", Coded(4, "Default")},
                      {"observers", Coded(0, "Disabled")},
                      {"referee", no},
                      {"select_mode", Coded(0, "Team and race selectable")},
                      {"teams_together", yes},
                      {"fixed_teams", yes},
                      {"full_shared_unit_control", no},
                      {"random_hero", no},
                      {"random_races", no},
                      // The checksum bytes as stored in the encoded settings (even bytes + 1).
                      {"map_checksum", 0x13355779},
                      {"random_seed", 0x12345678},
                      {"start_spots", 2},
                      {"extra_word", 0},
                      {"extra_dword", 0},
                      {"map_data_loaded", false}};
  // Every slot in this game is a used slot of a human player with ai strength 1 and download 100;
  // only the identity, team, colour, race and handicap differ.
  const auto slot = [](int id, const char* name, int team, int colour, int race,
                       const char* raceText, int handicap) {
    return Json{{"player_id", id},
                {"player", name},
                {"status", Coded(2, "used")},
                {"human", true},
                {"team", team},
                {"colour", colour},
                {"race", {{"flags", race}, {"text", raceText}}},
                {"ai_strength", 1},
                {"handicap", handicap},
                {"download_status", 100}};
  };
  // The slots are listed in the order they were written.
  expected["slots"] = {slot(1, "Alder", 0, 0, 1, "Human", 100),
                       slot(2, "Brisk", 1, 3, 2, "Orc", 90)};
  // Lists with no entries are empty arrays, not null or missing keys.
  const Json none = Json::array();
  // Alder summons Hpal twice at 100 ms. The first summon makes the hero entry, with its time and
  // its learned skill. The repeated summon appears under "summons". Alder's five counted actions
  // are the three abilities and the two 0x61 bytes.
  expected["players"] = {{{"id", 1},
                          {"name", "Alder"},
                          {"record_id", 0},
                          {"extra_value", 0},
                          {"race", {{"flags", 1}, {"text", "Human"}}},
                          {"slot", 0},
                          {"team", 0},
                          {"colour", 0},
                          {"handicap", 100},
                          {"human", true},
                          {"actions", 5},
                          {"apm", 1200.0},  // 5 actions in 0.25 s
                          {"time_in_game_ms", 250},
                          {"time_in_game", "0:00:00.250"},
                          {"winner", false},
                          {"result", "loss"},
                          {"heroes",
                           {{{"id", "Hpal"},
                             {"name", "Paladin"},
                             {"time_ms", 100},
                             {"time", "0:00:00.100"},
                             {"skills", {Named("AHhb", "Holy Light", 100, "0:00:00.100")}},
                             {"summons", {{{"time_ms", 100}, {"time", "0:00:00.100"}}}}}}},
                          {"units", none},
                          {"buildings", none},
                          {"upgrades", none},
                          {"skills", {Named("AHhb", "Holy Light", 100, "0:00:00.100")}},
                          {"items", none}},
                         {{"id", 2},
                          {"name", "Brisk"},
                          {"record_id", 0x16},
                          {"extra_value", 0},
                          {"race", {{"flags", 2}, {"text", "Orc"}}},
                          {"slot", 1},
                          {"team", 1},
                          {"colour", 3},
                          {"handicap", 90},
                          {"human", true},
                          {"actions", 3},
                          {"apm", 720.0},
                          {"time_in_game_ms", 250},
                          {"time_in_game", "0:00:00.250"},
                          {"winner", true},
                          {"result", "win"},
                          {"heroes", none},
                          {"units", {Named("hpea", "Peasant", 250, "0:00:00.250")}},
                          {"buildings", {Named("hbar", "Barracks", 250, "0:00:00.250")}},
                          {"upgrades", none},
                          {"skills", none},
                          {"items", none}}};
  // The chat entry repeats the sender's id and looks up the name.
  expected["chat"] = {{{"time_ms", 250},
                       {"time", "0:00:00.250"},
                       {"player", 2},
                       {"player_name", "Brisk"},
                       {"mode", Coded(0, "to all")},
                       {"text", "gg"}}};
  // Both leaves are stamped 250 ms, the time of the last slot.
  const auto leave = [](int player, const char* name, int reason, const char* text, int result) {
    return Json{{"time_ms", 250},      {"time", "0:00:00.250"},         {"player", player},
                {"player_name", name}, {"reason", Coded(reason, text)}, {"result", result},
                {"unknown", 0}};
  };
  expected["leaves"] = {leave(2, "Brisk", 1, "Connection closed by REMOTE game", 9),
                        leave(1, "Alder", 12, "Connection closed by LOCAL game", 8)};

  // Every entry starts with a null text; the loop below fills each text from the library's list.
  const auto entry = [](int64_t ms, const char* time, int player, const char* kind, bool counted,
                        Json actionId, Json fields) {
    return Json{{"time_ms", ms},    {"time", time},       {"player", player},
                {"kind", kind},     {"counted", counted}, {"action_id", actionId},
                {"fields", fields}, {"text", nullptr}};
  };
  // The fields of an action 0x10 without coordinates; each ability entry here has flags 0x40 and
  // kNone for both unknown words.
  const auto ability = [](const char* id, const char* name, int event, const char* eventText) {
    return Json{{"flags", 0x40},
                {"item", {{"id", id}, {"name", name}}},
                {"unknown_a", kNone},
                {"unknown_b", kNone},
                {"event", Coded(event, eventText)}};
  };
  const char* t1 = "0:00:00.100";
  const char* t2 = "0:00:00.250";
  // The entries follow stream order: Alder's five commands, then Brisk's commands, the chat and
  // the two leaves. Only commands are counted; chat and leave entries have no action id.
  Json actions = {
      entry(100, t1, 1, "command", true, 0x10, ability("Hpal", "Paladin", 2, "Summon hero")),
      entry(100, t1, 1, "command", true, 0x61, nullptr),
      entry(100, t1, 1, "command", true, 0x10, ability("AHhb", "Holy Light", 3, "Learn skill")),
      entry(100, t1, 1, "command", true, 0x61, nullptr),
      entry(100, t1, 1, "command", true, 0x10, ability("Hpal", "Paladin", 2, "Summon hero")),
      entry(250, t2, 2, "command", true, 0x11,
            {{"flags", 0x40},
             {"item", {{"id", "hbar"}, {"name", "Barracks"}}},
             {"unknown_a", kNone},
             {"unknown_b", kNone},
             {"x", 1.5},
             {"y", -2.0},
             {"event", Coded(8, "Build")}}),
      entry(250, t2, 2, "command", true, 0x10, ability("hpea", "Peasant", 1, "Train unit")),
      entry(250, t2, 2, "command", true, 0x12,
            {{"flags", 0x40},
             {"item", {{"id", "0x000D0003"}, {"name", "rightclick"}}},
             {"unknown_a", kNone},
             {"unknown_b", kNone},
             {"x", 64.0},
             {"y", 32.0},
             {"object1", 7},
             {"object2", 8}}),
      entry(250, t2, 2, "chat", false, nullptr, {{"mode", Coded(0, "to all")}, {"text", "gg"}}),
      entry(250, t2, 2, "leave", false, nullptr,
            {{"reason", Coded(1, "Connection closed by REMOTE game")},
             {"result", 9},
             {"unknown", 0}}),
      entry(250, t2, 1, "leave", false, nullptr,
            {{"reason", Coded(12, "Connection closed by LOCAL game")},
             {"result", 8},
             {"unknown", 0}})};
  // Every entry of this game has a text; they are the library's text list, in order.
  size_t index = 0;
  // ASSERT_LT stops the test if the library lists more texts than there are entries, which would
  // otherwise write past the array.
  for (const TextNode* node = info.Texts; node != nullptr; node = node->Next, ++index) {
    ASSERT_LT(index, actions.size());
    actions[index]["text"] = node->Text;
  }
  // Fails if the library lists fewer texts than there are entries.
  EXPECT_EQ(index, actions.size());
  expected["actions"] = actions;
  // A replay that parsed without error still has the "error" key, set to null.
  expected["error"] = nullptr;

  // The first option is true, so the document includes the action list.
  const Json document = quorvel::cli::ReplayJson(info, {true, nullptr});
  EXPECT_EQ(document, expected) << "got:\n"
                                << document.dump(2) << "\nexpected:\n"
                                << expected.dump(2);
  // Without --actions only the entry list is left out.
  Json withoutActions = expected;
  withoutActions.erase("actions");
  // With the first option false, the "actions" key is absent; every other part is unchanged.
  EXPECT_EQ(quorvel::cli::ReplayJson(info, {false, nullptr}), withoutActions);
}

// The result of every player, as the players table decides it: the library's Winner, else the
// leave records; observers (team 12 up to 1.28, 24 from 1.29) have none.
TEST(CliJson, ResultOfEachPlayer) {
  // Each row describes one game: players with their teams, leaves in stream order, and the
  // expected winner flags and results, listed in player order.
  const struct {
    const char* name;
    uint32_t version;
    std::vector<std::array<uint8_t, 2>> players;  // id and team, the first is the host
    std::vector<std::array<uint32_t, 3>> leaves;  // player, reason, result, in order
    Json winner;                                  // the library's flags
    Json results;
  } cases[] = {
      {"1.28: the game ended for the second player",
       28,
       {{1, 0}, {2, 1}, {3, 12}},
       {{3, 12, 1}, {1, 1, 13}, {2, 12, 11}},
       {false, false, false},
       {"loss", "win", nullptr}},
      {"1.31: the game ended for the second player",
       31,
       {{1, 0}, {2, 1}, {3, 24}},
       {{3, 12, 1}, {1, 1, 13}, {2, 12, 11}},
       {false, false, false},
       {"loss", "win", nullptr}},
      {"1.31: team 12 plays",
       31,
       {{1, 12}, {2, 1}, {3, 24}},
       {{2, 1, 13}, {3, 12, 1}, {1, 12, 11}},
       {false, false, false},
       {"win", "loss", nullptr}},
      {"the library's winner",
       31,
       {{1, 0}, {2, 1}, {3, 24}},
       {{2, 1, 8}, {1, 12, 9}, {3, 12, 11}},
       {true, false, false},
       {"win", "loss", nullptr}},
      {"observers only", 28, {{1, 12}, {2, 12}}, {}, {false, false}, {nullptr, nullptr}},
      // Games of 1.32 won by destroying the buildings. A leave with reason 12 carries the result
      // of the saver (the last to leave, whose own leave has result 11 either way): result 8
      // says the saver lost.
      {"1.32: the saver won by destroying the buildings",
       10032,
       {{1, 0}, {2, 1}},
       {{2, 1, 13}, {1, 12, 11}},
       {false, false},
       {"win", "loss"}},
      {"1.32: the saver lost by losing the buildings",
       10032,
       {{1, 0}, {2, 1}},
       {{2, 12, 8}, {1, 12, 11}},
       {false, false},
       {"loss", "win"}},
      {"1.32: the saver who lost is not the host",
       10032,
       {{1, 0}, {2, 1}},
       {{1, 12, 8}, {2, 12, 11}},
       {false, false},
       {"win", "loss"}},
      {"1.32: the saver lost, an observer is still there",
       10032,
       {{1, 0}, {2, 1}, {3, 24}},
       {{3, 12, 8}, {2, 12, 8}, {1, 12, 11}},
       {false, false, false},
       {"loss", "win", nullptr}},
      {"the saver lost a game of three teams: a team that stayed won",
       31,
       {{1, 0}, {2, 1}, {3, 2}},
       {{3, 1, 7}, {2, 12, 8}, {1, 12, 11}},
       {false, false, false},
       {"loss", "win", "loss"}},
  };
  // SCOPED_TRACE labels each failure with the row's name, since every row runs inside this single
  // test.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameBuilder game;
    // Players are named "P" followed by their id; the first row entry becomes the host.
    game.host = PlayerEntry{c.players[0][0], "P" + std::to_string(c.players[0][0]), {0}};
    for (size_t i = 1; i < c.players.size(); ++i)
      game.players.push_back(
          PlayerEntry{c.players[i][0], "P" + std::to_string(c.players[i][0]), {0}});
    // Each slot uses the player's id as its colour, with download 100 and status 2.
    for (const auto& [id, team] : c.players)
      game.slots.push_back(SlotEntry{id, 100, 2, 0, team, id});
    // A slot of 1000 ms puts every leave written after it at that time.
    game.TimeSlot(1000);
    for (const auto& leave : c.leaves)
      game.Leave(leave[1], static_cast<uint8_t>(leave[0]), leave[2]);
    ReplayHeader header;
    header.gameVersion = c.version;
    // Chooses the build by version: up to 28 gives 6059, up to 31 gives 6072, and above that 6105,
    // so 10032 gives 6105.
    header.buildNumber = c.version <= 28 ? 6059 : c.version <= 31 ? 6072 : 6105;
    // Only the 1.32 rows, version 10032, are written with wide blocks.
    header.wideBlocks = c.version >= 10032;
    const Bytes file = BuildReplay(game.Build(), header);
    vantrel::ReplayParser parser;
    GeneralInfo info{};
    ParserData request{};
    request.GeneralInfo = &info;
    ASSERT_TRUE(parser.ParseReplayData(&request, file.data(), file.size()));
    // Called without options, as the other tests here do when they need no action list.
    const Json document = quorvel::cli::ReplayJson(info);
    Json winner = Json::array(), results = Json::array();
    for (const Json& player : document["players"]) {
      winner.push_back(player["winner"]);
      results.push_back(player["result"]);
    }
    EXPECT_EQ(winner, c.winner);
    EXPECT_EQ(results, c.results);
  }
}

// A player the replay holds no leave of stayed until the replay ends: the header's length, or
// the last entry's time when the header says less than the stream holds.
TEST(CliJson, APlayerWithoutALeaveStayedToTheEnd) {
  // The first row traces as 2 actions over a 60000 ms header length, giving 2.0 APM. In the
  // second, the header says 500 ms but the last entry is at 1000 ms, so the player stayed 1000 ms
  // and 2 actions in 1/60 minute give 120.0.
  const struct {
    uint32_t headerLength;
    int64_t stayed;
    double apm;
  } cases[] = {{60000, 60000, 2.0}, {500, 1000, 120.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.headerLength);
    GameBuilder game;
    game.host = PlayerEntry{1, "Alder", {0}};
    // The second player has an empty name, and the document keeps it as "".
    game.players = {PlayerEntry{2, "", {0}}};
    game.slots = {SlotEntry{1, 100, 2, 0, 0, 0, 0x01, 1, 100},
                  SlotEntry{2, 100, 2, 0, 1, 1, 0x02, 1, 100}};
    // The two counted actions of the player who has no leave.
    game.TimeSlot(1000, {{2, Join({Ability("hpea"), Ability("hpea")})}});
    // The host leaves at 1000 ms, so the host's time in game is the time of the leave and not the
    // header's length.
    game.Leave(12, 1, 8);
    ReplayHeader header;
    header.replayLength = c.headerLength;
    const Bytes file = BuildReplay(game.Build(), header);
    vantrel::ReplayParser parser;
    GeneralInfo info{};
    ParserData request{};
    request.GeneralInfo = &info;
    ASSERT_TRUE(parser.ParseReplayData(&request, file.data(), file.size()));
    const Json document = quorvel::cli::ReplayJson(info);
    ASSERT_EQ(document["players"].size(), 2u);
    EXPECT_EQ(document["players"][0]["time_in_game_ms"], 1000);
    const Json& stayed = document["players"][1];
    EXPECT_EQ(stayed["name"], "");
    EXPECT_EQ(stayed["actions"], 2);
    // The stayed time depends on the header row; the host's time, checked above, does not.
    EXPECT_EQ(stayed["time_in_game_ms"], c.stayed);
    EXPECT_EQ(stayed["apm"], c.apm);
  }
}

// Each CorpusReplay is passed through OrAbsentRow. A row whose path is empty makes
// DocumentParsesBack skip instead of fail.
std::vector<CorpusReplay> Rows() {
  return testsupport::OrAbsentRow(CorpusReplays());
}

// The parameter is one corpus replay per test instance.
class CorpusJson : public testing::TestWithParam<CorpusReplay> {};

// Whatever a real replay holds - any script, cut games, later versions - its document is JSON
// that reads back with one entry per player and per action.
TEST_P(CorpusJson, DocumentParsesBack) {
  const CorpusReplay& replay = GetParam();
  if (replay.path.empty()) GTEST_SKIP() << "the corpus folder is absent (set QUORVEL_CORPUS)";
  vantrel::ReplayParser parser;
  GeneralInfo info{};
  ParserData request{};
  request.GeneralInfo = &info;
  // A replay the library cannot read is skipped with the library's error text, or "not a replay"
  // when none is given.
  if (!parser.ParseReplay(&request, replay.path.c_str()))
    GTEST_SKIP() << "not read: " << (info.ErrorText != nullptr ? info.ErrorText : "not a replay");
  // Parses the serialized line back with exceptions turned off. A parse failure yields a discarded
  // value, which the next assertion detects.
  const std::string text = quorvel::cli::JsonLine(quorvel::cli::ReplayJson(info, {true, nullptr}));
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  ASSERT_FALSE(document.is_discarded()) << replay.file;
  // std::max clamps a negative PlayerCount to zero, so the player list must then be empty.
  EXPECT_EQ(document["players"].size(), static_cast<size_t>(std::max(info.PlayerCount, 0)));
  size_t entries = 0;
  // Counts every action record in the library's linked list; the document must have exactly one
  // entry for each.
  for (const ActionRecord* action = info.Actions; action != nullptr; action = action->Next)
    ++entries;
  EXPECT_EQ(document["actions"].size(), entries);
  // Checks one header value directly against the parsed info.
  EXPECT_EQ(document["header"]["build"], info.BuildNumber);
}

// CorpusTestName turns each replay into the instance's name.
INSTANTIATE_TEST_SUITE_P(Corpus, CorpusJson, testing::ValuesIn(Rows()),
                         [](const testing::TestParamInfo<CorpusReplay>& info) {
                           return CorpusTestName(info.param);
                         });

}  // namespace
