// Replays of versions after 1.26: the layout differences of each family, written by the replay
// writer, and the version texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "action_table.h"
#include "gamedata/replay_format.h"
#include "replay_parser.h"
#include "support/game_builder.h"
#include "support/proto_writer.h"
#include "support/replay_writer.h"
#include "support/temp_dir.h"

using namespace testsupport;

namespace {

TEST(VersionText, OfEveryNumbering) {
  const struct {
    uint32_t field;
    const char* text;
  } cases[] = {{2, "1.02"},     {18, "1.18"},    {26, "1.26"},   {30, "1.30"},     {10030, "1.30"},
               {10032, "1.32"}, {10036, "1.36"}, {10100, "2.0"}, {544175136, "?"}, {5000, "?"}};
  for (const auto& c : cases)
    EXPECT_EQ(vantrel::VersionText(c.field), c.text) << c.field;
}

TEST(ReplayFormat, FamiliesByVersionAndBuild) {
  const struct {
    uint32_t field;
    uint16_t build;
    bool classic, reforged;
  } cases[] = {{26, 6059, true, false},        {28, 6059, false, false},
               {10031, 6072, false, false},    {10032, 6091, false, true},
               {10100, 6117, false, true},     {544175136, 6059, true, false},
               {544175136, 6105, false, true}, {544175136, 6072, false, false}};
  for (const auto& c : cases) {
    const vantrel::ReplayFormat format = vantrel::FormatOf(c.field, c.build);
    EXPECT_EQ(format.classic, c.classic) << c.field << " " << c.build;
    EXPECT_EQ(format.reforged, c.reforged) << c.field << " " << c.build;
  }
}

TEST(ReplayFormat, ObserversTeamAndPlayerSlotsByVersionAndBuild) {
  const struct {
    uint32_t field;
    uint16_t build;
    uint8_t observers;
    int slots;
  } cases[] = {{2, 4531, 12, 12},        {18, 0, 12, 12},           {26, 6059, 12, 12},
               {28, 6059, 12, 12},       {29, 6060, 24, 24},        {30, 6061, 24, 24},
               {10030, 6061, 24, 24},    {31, 6072, 24, 24},        {10032, 6105, 24, 24},
               {10100, 6117, 24, 24},    {544175136, 6059, 12, 12}, {544175136, 6060, 24, 24},
               {544175136, 6105, 24, 24}};
  for (const auto& c : cases) {
    const vantrel::ReplayFormat format = vantrel::FormatOf(c.field, c.build);
    EXPECT_EQ(vantrel::ObserverTeam(format), c.observers) << c.field << " " << c.build;
    EXPECT_EQ(vantrel::ObserverTeam(c.field, c.build), c.observers) << c.field << " " << c.build;
    EXPECT_EQ(vantrel::PlayerSlotCount(format), c.slots) << c.field << " " << c.build;
  }
}

TEST(ActionTable, EveryTextNamesFieldsTheActionHas) {
  // A new row's text template can name only fields of its own record, each in braces.
  for (int id = 0; id < 256; ++id) {
    const vantrel::ActionFacts* facts = vantrel::FactsOfCommand(static_cast<uint8_t>(id));
    if (facts == nullptr || facts->text == nullptr) continue;
    const std::string_view text = facts->text;
    for (size_t open = text.find('{'); open != std::string_view::npos;
         open = text.find('{', open + 1)) {
      const size_t close = text.find('}', open);
      ASSERT_NE(close, std::string_view::npos) << std::hex << id;
      const std::string_view placeholder = text.substr(open + 1, close - open - 1);
      const std::string_view digits = placeholder.substr(0, placeholder.find(':'));
      ASSERT_FALSE(digits.empty()) << std::hex << id;
      size_t index = 0;
      for (const char digit : digits) {
        ASSERT_TRUE(digit >= '0' && digit <= '9') << std::hex << id;
        index = index * 10 + static_cast<size_t>(digit - '0');
      }
      EXPECT_LT(index, facts->fieldCount) << std::hex << id << " " << placeholder;
    }
  }
}

TEST(ReplayFormat, ObserversTeamByVersionText) {
  const std::pair<const char*, uint8_t> cases[] = {
      {"1.26", 12}, {"1.28", 12}, {"1.29", 24}, {"1.32", 24}, {"2.0", 24}, {"?", 12}, {"", 12}};
  for (const auto& [text, team] : cases)
    EXPECT_EQ(vantrel::ObserverTeamOfVersionText(text), team) << text;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes bytes;
  for (const Bytes& part : parts)
    bytes.insert(bytes.end(), part.begin(), part.end());
  return bytes;
}

class LaterVersions : public testing::Test {
 protected:
  void SetUp() override {
    game_.host = PlayerEntry{1, "Alder#1234", {}};
    game_.players = {PlayerEntry{2, "Brisk#5678", {}}};
    game_.slots = {SlotEntry{1}, SlotEntry{2, 100, 2, 0, 1, 1}};
  }

  // Parses `game` as a replay of the given version; returns the texts of the entries.
  std::vector<std::string> Parse(uint32_t version, uint16_t build) {
    ReplayHeader header;
    header.gameVersion = version;
    header.buildNumber = build;
    header.wideBlocks = vantrel::FormatOf(version, build).reforged;
    const std::string path = dir_.Write("game.w3g", BuildReplay(game_.Build(), header, blockSize_));
    request_.GeneralInfo = &info_;
    request_.TranslateTexts = 1;
    EXPECT_TRUE(parser_.ParseReplay(&request_, path.c_str()));
    std::vector<std::string> texts;
    for (const TextNode* node = info_.Texts; node != nullptr; node = node->Next)
      texts.emplace_back(node->Text);
    return texts;
  }

  TempDir dir_;
  CurrentFolder inFolder_{dir_.path()};
  GameBuilder game_;
  size_t blockSize_ = 8192;
  vantrel::ReplayParser parser_;
  GeneralInfo info_{};
  ParserData request_{};
};

TEST_F(LaterVersions, From132BlocksHaveWideHeadersAndTheGameStartHasRecords) {
  game_.secondText = "hunter2";
  // Two records of the players' account data between the players and the slot table.
  game_.startRecords =
      ByteWriter().U8(0x39).U8(4).U32(3).Raw({1, 2, 3}).U8(0x39).U8(3).U32(0).bytes();
  game_.TimeSlot(250).Chat(2, 0, "gl");
  // Blocks of 1000 bytes: several wide block headers.
  for (int i = 0; i < 200; ++i)
    game_.TimeSlot(100);
  game_.Chat(1, 0, "gg");
  const auto texts = Parse(10032, 6105);
  EXPECT_EQ(info_.ErrorText, nullptr) << info_.ErrorText;
  EXPECT_STREQ(info_.GameName, "Game");
  ASSERT_EQ(info_.PlayerCount, 2);
  EXPECT_STREQ(info_.Players[1].PlayerName, "Brisk#5678");
  EXPECT_EQ(info_.SlotRecordCount, 2);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1], "0:00:20.250 Alder#1234      0 Chat (to all): 'gg'.");
}

TEST_F(LaterVersions, ClassicVersionsKeepTheSpecifiedLayout) {
  // The same records in a 1.26 game are no part of its layout: the slot table must follow.
  game_.startRecords = ByteWriter().U8(0x39).U8(4).U32(0).bytes();
  Parse(26, 6059);
  ASSERT_NE(info_.ErrorText, nullptr);
  EXPECT_STREQ(info_.ErrorText, "Error parsing GameStartRecord - 0x19");
}

// The bytes of a game cache's three names.
ByteWriter SyncKeys(uint8_t id) {
  return std::move(ByteWriter().U8(id).Text("MMD.Dat").Text("val:1").Text("init pid 0"));
}

// Every action that versions after 1.26 use, with its bytes and its text. The ids from 0x78 on
// are written one lower from 2.0.2 (`id` is the id of the earlier versions).
struct LaterAction {
  uint8_t id;
  bool classic;  // classic replays carry it too
  Bytes bytes;   // the action, its id byte first
  std::string text;
};

std::vector<LaterAction> LaterActions() {
  const std::string keys = "File: 'MMD.Dat', mission key: 'val:1', key: 'init pid 0'";
  ByteWriter unit = SyncKeys(0x6E);
  unit.Id("Hpal").U32(2).Id("ratf").U32(1).U32(0).Id("pghe").U32(3).U32(0);
  unit.U32(1200).U32(5).U32(0).U32(7).U32(22).F32(1.5f).U32(13).F32(1).F32(1).F32(0.5f);
  unit.U32(17).F32(2).U32(2).Id("AHhb").U32(3).Id("AHds").U32(1);
  unit.F32(650).F32(255).F32(1800).U32(2).U32(24).U32(34).F32(4).U16(0x0101);
  std::vector<LaterAction> actions = {
      {0x6B, true, SyncKeys(0x6B).U32(7).bytes(), "Sync stored integer. " + keys + ", value: 7."},
      {0x6C, true, SyncKeys(0x6C).F32(2.5f).bytes(),
       "Sync stored real. " + keys + ", value: 2.50."},
      {0x6D, true, SyncKeys(0x6D).U8(1).bytes(), "Sync stored boolean. " + keys + ", value: 1."},
      {0x6E, true, unit.bytes(),
       "Sync stored unit. " + keys + ", unit: 'Hpal', level: 5, items: 2, abilities: 2."},
      {0x75, true, {0x75, 0x09}, ""},
      {0x76, false, ByteWriter().U8(0x76).U8(2).F32(-128).F32(640.25f).U8(1).bytes(),
       "Interface point. Value1: 2, X: -128.00, Y: 640.25, Value2: 1."},
      {0x77, false, ByteWriter().U8(0x77).U32(0x2A).U32(0x10).U32(3).Raw({1, 2, 3}).bytes(),
       "Command value. Command: 2A, value: 10, bytes: 3."},
      {0x78, false, ByteWriter().U8(0x78).Text("T").Text("AAE==").U32(0xFF).bytes(),
       "Two texts. Text1: 'T', text2: 'AAE==', value: FF."},
      {0x79, false, ByteWriter().U8(0x79).U32(1).U32(2).U32(3).F32(0.75f).Text("wheel").bytes(),
       "Values and text. Values: 1, 2, 3, real: 0.75, text: 'wheel'."},
      {0x7A, false,
       ByteWriter().U8(0x7A).U32(0x83C).U32(0x83C).U32(0x80338).U32(0x20).U32(0).bytes(),
       "Interface values. Values: 83C, 83C, 80338, 20, 0."},
      {0x7B, false, ByteWriter().U8(0x7B).U32(1).U32(2).U32(3).U32(4).bytes(),
       "Interface values. Values: 1, 2, 3, 4."},
  };
  for (const uint8_t id : {0x70, 0x71, 0x72, 0x73}) {
    char name[32];
    std::snprintf(name, sizeof name, "Sync cache key (0x%X). ", id);
    actions.push_back({id, true, SyncKeys(id).bytes(), name + keys + "."});
  }
  return actions;
}

TEST_F(LaterVersions, ActionsOfLaterVersionsAreReadAndTheActionAfterThemCounts) {
  // Each action, then Esc in the same block: Esc is read and counted only when the action was
  // read to its last byte.
  const struct {
    uint32_t version;
    uint16_t build;
    bool shifted;  // the game start record carries 0x38 records (2.0.2)
    bool classic;
  } games[] = {{26, 6059, false, true},
               {10032, 6105, false, false},
               {10100, 6115, false, false},
               {10100, 6117, true, false}};
  for (const auto& game : games) {
    for (const LaterAction& action : LaterActions()) {
      // From 2.0.2 the raw id 0x77 is what earlier versions write as 0x78.
      if (game.shifted && action.id == 0x77) continue;
      SCOPED_TRACE(testing::Message() << game.version << (game.shifted ? " 0x38 " : " ") << std::hex
                                      << int(action.id));
      Bytes bytes = action.bytes;
      if (game.shifted && bytes[0] >= 0x78) --bytes[0];
      bytes.push_back(0x61);
      game_.startRecords = game.shifted ? ByteWriter().U8(0x38).U8(4).U32(0).bytes() : Bytes{};
      game_.stream.clear();
      game_.TimeSlot(100, {{1, bytes}, {2, {0x61}}});
      const auto texts = Parse(game.version, game.build);
      const bool read = action.classic || !game.classic;
      EXPECT_EQ(info_.Players[0].ActionsTotal, read ? 1u : 0u);
      EXPECT_EQ(info_.Players[1].ActionsTotal, 1u);
      ASSERT_NE(info_.Actions, nullptr);
      const auto* command = static_cast<const CommandData*>(info_.Actions->Data);
      if (!read) {
        EXPECT_EQ(command->ActionID, VANTREL_UNKNOWN_COMMAND);
        continue;
      }
      EXPECT_EQ(command->ActionID, action.id);
      EXPECT_EQ(info_.Actions->Counted, 0);
      ASSERT_NE(command->Fields, nullptr);
      if (action.text.empty()) continue;
      ASSERT_GE(texts.size(), 1u);
      EXPECT_EQ(texts[0].substr(texts[0].find(" 0 ") + 3), action.text);
    }
  }
}

TEST_F(LaterVersions, StoredUnitKeepsItsLists) {
  const LaterAction unit = LaterActions()[3];
  ASSERT_EQ(unit.id, 0x6E);
  game_.TimeSlot(100, {{1, unit.bytes}});
  Parse(26, 6059);
  ASSERT_NE(info_.Actions, nullptr);
  const auto* command = static_cast<const CommandData*>(info_.Actions->Data);
  ASSERT_EQ(command->ActionID, 0x6E);
  const auto* d = static_cast<const SyncUnitData*>(command->Fields);
  EXPECT_STREQ(d->UnitID, "Hpal");
  ASSERT_EQ(d->ItemCount, 2u);
  EXPECT_STREQ(d->Items[1].ItemID, "pghe");
  EXPECT_EQ(d->Items[1].Charges, 3u);
  EXPECT_EQ(d->Experience, 1200u);
  EXPECT_EQ(d->StrengthBonus, 1.5f);
  EXPECT_EQ(d->Intelligence, 17u);
  ASSERT_EQ(d->AbilityCount, 2u);
  EXPECT_STREQ(d->Abilities[0].AbilityID, "AHhb");
  EXPECT_EQ(d->Abilities[0].Level, 3u);
  EXPECT_EQ(d->Sight, 1800.0f);
  ASSERT_EQ(d->DamageCount, 2u);
  EXPECT_EQ(d->Damage[1], 34u);
  EXPECT_EQ(d->Defence, 4.0f);
  EXPECT_EQ(d->ControlGroups, 0x0101);
}

TEST_F(LaterVersions, ActionRunningPastItsBlockEndsTheBlock) {
  // Lists whose counts the bytes do not hold, a text without its zero: the unknown-command entry
  // for the rest of the block, as for an id the decoder does not know.
  const Bytes cases[] = {
      ByteWriter().U8(0x6B).Text("MMD.Dat").Text("val:1").Text("x", false).bytes(),
      SyncKeys(0x6E).Id("Hpal").U32(0xFFFFFFFF).Zeros(24).bytes(),
      ByteWriter().U8(0x77).U32(1).U32(2).U32(0x7FFFFFFF).Zeros(8).bytes(),
      ByteWriter().U8(0x7B).U32(1).U32(2).bytes(),
  };
  for (const Bytes& bytes : cases) {
    game_.stream.clear();
    game_.TimeSlot(100, {{1, bytes}});
    Parse(10032, 6105);
    ASSERT_NE(info_.Actions, nullptr);
    const auto* command = static_cast<const CommandData*>(info_.Actions->Data);
    ASSERT_EQ(command->ActionID, VANTREL_UNKNOWN_COMMAND) << std::hex << int(bytes[0]);
    const auto* unknown = static_cast<const UnknownCommandData*>(command->Fields);
    EXPECT_EQ(unknown->ActionID, bytes[0]);
    EXPECT_EQ(unknown->SkipBytes, bytes.size());
    EXPECT_EQ(info_.Actions->Next, nullptr);
  }
}

// From 1.32 the names of the player entries are cut at 15 bytes; the account records after the
// player list hold the full names.
class FullNames : public LaterVersions {
 protected:
  void SetUp() override {
    LaterVersions::SetUp();
    game_.host.name = kHost.substr(0, 15);
    game_.players[0].name = kRose.substr(0, 15);  // the cut falls inside a Cyrillic letter
    game_.Chat(2, 0, "gl");
  }

  // The names of players 1 and 2 after a parse of `records` in a game of the given version.
  std::vector<std::string> NamesWith(const Bytes& records, uint32_t version = 10032,
                                     uint16_t build = 6105) {
    game_.startRecords = records;
    texts_ = Parse(version, build);
    std::vector<std::string> names;
    for (const PlayerRecord* player = info_.Players; player != nullptr; player = player->Next)
      names.emplace_back(player->PlayerName);
    return names;
  }

  static inline const std::string kHost = "AlderwoodKnight#4321";
  static inline const std::string kRose = "РозовыйПони#228941";
  // How the cut names read: the lone first byte of "П" is taken as the Windows-1251 "Р".
  const std::vector<std::string> cutNames_ = {"AlderwoodKnight", "РозовыйР"};
  const std::vector<std::string> fullNames_ = {kHost, kRose};
  std::vector<std::string> texts_;
};

TEST_F(FullNames, AccountRecordsOfBothShapesGiveTheFullNames) {
  ASSERT_EQ(NamesWith({}), cutNames_);
  // A skins record whose bytes would read as a name: only subtype 3 holds names.
  const Bytes decoy = AccountRecord(0x39, 4, AccountPlayer(2, "Decoy#1"));
  const struct {
    const char* what;
    uint32_t version;
    uint16_t build;
    Bytes records;
  } cases[] = {
      {"1.32: all players in one record", 10032, 6105,
       Join({decoy,
             AccountRecord(0x39, 3,
                           AccountPlayers({AccountPlayer(1, kHost), AccountPlayer(2, kRose)}))})},
      {"1.34: one record a player", 10034, 6114,
       Join({AccountRecord(0x39, 3, AccountPlayer(2, kRose)), decoy,
             AccountRecord(0x39, 5, AccountPlayer(2, "Decoy#2")),
             AccountRecord(0x39, 3, AccountPlayer(1, kHost))})},
      {"2.0.2: one record a player under 0x38", 10100, 6117,
       Join({AccountRecord(0x38, 4, AccountPlayer(2, "Decoy#1")),
             AccountRecord(0x38, 3, AccountPlayer(1, kHost)),
             AccountRecord(0x38, 3, AccountPlayer(2, kRose))})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NamesWith(c.records, c.version, c.build), fullNames_) << c.what;
    EXPECT_EQ(info_.ErrorText, nullptr) << c.what;
    // Slots, lookups by id and the entry texts all see the final records.
    ASSERT_EQ(info_.SlotRecordCount, 2) << c.what;
    ASSERT_NE(info_.Slots[1].Player, nullptr) << c.what;
    EXPECT_EQ(info_.Slots[1].Player->PlayerName, kRose) << c.what;
    EXPECT_EQ(vantrel::PlayerName(&info_, 2), kRose) << c.what;
    ASSERT_EQ(texts_.size(), 1u) << c.what;
    EXPECT_NE(texts_[0].find(kRose + " "), std::string::npos) << texts_[0];
  }
}

TEST_F(FullNames, TheLastNonEmptyNameOfAPlayerStands) {
  const Bytes records = Join({
      AccountRecord(0x38, 3, AccountPlayer(2, "Earlier#1")),
      AccountRecord(0x38, 3, AccountPlayer(1, kHost)),
      AccountRecord(0x38, 3, AccountPlayer(2, kRose)),
      AccountRecord(0x38, 3, AccountPlayer(2, "")),  // an empty name does not count
  });
  EXPECT_EQ(NamesWith(records, 10100, 6117), fullNames_);
  const Bytes twoRecords = Join({
      AccountRecord(0x39, 3,
                    AccountPlayers({AccountPlayer(2, "Earlier#1"), AccountPlayer(1, kHost)})),
      AccountRecord(0x39, 3, AccountPlayers({AccountPlayer(2, kRose)})),
  });
  EXPECT_EQ(NamesWith(twoRecords), fullNames_);
}

TEST_F(FullNames, MalformedAccountMessagesLeaveTheCutNames) {
  const Bytes rose = AccountPlayer(2, kRose);
  const struct {
    const char* what;
    Bytes message;
  } cases[] = {
      {"varint cut by the end", Join({ProtoWriter().Text(2, kRose).bytes(), Bytes{0x08, 0x82}})},
      {"name past the end",
       Join({Bytes{0x08, 0x02, 0x12, 0x40}, Bytes(kRose.begin(), kRose.end())})},
      {"unknown wire type", Join({rose, Bytes{0x1F, 0x00}})},
      {"player past the end of all players", Join({Bytes{0x0A, 0x7F}, rose})},
      {"all players broken after a whole one",
       Join({AccountPlayers({rose}), Bytes{0x0A, 0x05, 0x08}})},
  };
  for (const auto& c : cases) {
    // The record itself is intact, and the slot table and the blocks after it are read.
    EXPECT_EQ(NamesWith(AccountRecord(0x39, 3, c.message)), cutNames_) << c.what;
    EXPECT_EQ(info_.ErrorText, nullptr) << c.what;
    EXPECT_EQ(info_.SlotRecordCount, 2) << c.what;
    EXPECT_EQ(texts_.size(), 1u) << c.what;
  }
}

TEST_F(FullNames, NamesOfIdsWithoutAPlayerChangeNothing) {
  // No player 9; 258 and 513 would be players 2 and 1 if the ids were cut to a byte.
  const Bytes records =
      AccountRecord(0x39, 3,
                    AccountPlayers({AccountPlayer(9, "Ghost#1"), AccountPlayer(258, "Wrap#1"),
                                    AccountPlayer(513, "Wrap#2"), AccountPlayer(0, "Zero#1")}));
  EXPECT_EQ(NamesWith(records), cutNames_);
  EXPECT_EQ(info_.ErrorText, nullptr);
  EXPECT_EQ(info_.PlayerCount, 2);
  EXPECT_STREQ(vantrel::PlayerName(&info_, 9), "Unknown player");
}

TEST_F(FullNames, AnAccountRecordPastTheDataIsStillAnError) {
  ByteWriter records;
  records.U8(0x39).U8(3).U32(0x100000).Raw(AccountPlayers({AccountPlayer(2, kRose)}));
  NamesWith(records.bytes());
  ASSERT_NE(info_.ErrorText, nullptr);
  EXPECT_STREQ(info_.ErrorText, "Replay data ends inside the game start record.");
}

TEST_F(LaterVersions, WrappedReplayIsFoundByItsSignature) {
  game_.Chat(1, 0, "inside");
  ReplayHeader header;
  header.gameVersion = 28;
  ByteWriter file;
  file.Text("GRBN", false).U32(0x1234).Zeros(300).Raw(BuildReplay(game_.Build(), header));
  const std::string path = dir_.Write("wrapped.w3g", file.bytes());
  request_.GeneralInfo = &info_;
  ASSERT_TRUE(parser_.ParseReplay(&request_, path.c_str()));
  EXPECT_EQ(info_.ErrorText, nullptr);
  EXPECT_EQ(info_.GameVersion, 28u);
  ASSERT_NE(info_.Actions, nullptr);
  // Without the replay inside, the wrapper is no replay.
  const std::string empty =
      dir_.Write("empty.w3g", ByteWriter().Text("GRBN", false).Zeros(100).bytes());
  EXPECT_FALSE(parser_.ParseReplay(&request_, empty.c_str()));
  EXPECT_EQ(info_.ErrorText, nullptr);
}

}  // namespace
