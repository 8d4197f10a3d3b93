// Replays of versions after 1.26: the layout differences of each family, written by the replay
// writer, and the version texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST_F(LaterVersions, ActionsAddedAfterClassicAreSteppedOver) {
  // A later action first in the block, then Esc: the Esc is read only if the later action was
  // stepped over by its length.
  const auto block = [](uint8_t id, size_t length) {
    return ByteWriter().U8(id).Zeros(length).U8(0x61).bytes();
  };
  const Bytes sync =
      ByteWriter().U8(0x6B).Text("MMD.Dat").Text("val:1").Text("init").U32(7).U8(0x61).bytes();
  const struct {
    uint32_t version;
    uint16_t build;
    Bytes actions;
    bool escRead;
  } cases[] = {
      {26, 6059, block(0x7A, 20), false},  // classic: an unknown id ends the block
      {26, 6059, sync, false},
      {10031, 6072, block(0x7A, 20), true},  // 1.31
      {10032, 6105, block(0x7B, 16), true},  // 1.32 to 1.36
      {10034, 6114, block(0x78, 20), true},
      {10032, 6105, sync, true},
      {10100, 6117, block(0x7A, 16), true},  // 2.0 renumbers the ids above 0x77
      {10100, 6117, block(0x77, 20), true},
      {10100, 6117, block(0x79, 20), true},
      {10100, 6117, block(0x7B, 16), false},
  };
  for (const auto& c : cases) {
    game_.stream.clear();
    // 2.0.2 writes its player records under 0x38: the replays whose ids are renumbered.
    game_.startRecords = c.version >= 10100 ? ByteWriter().U8(0x38).U8(4).U32(0).bytes() : Bytes{};
    game_.TimeSlot(100, {{1, c.actions}});
    const auto texts = Parse(c.version, c.build);
    const bool escRead = !texts.empty() && texts.back().find("Esc pressed.") != std::string::npos;
    EXPECT_EQ(escRead, c.escRead) << c.version << " " << std::hex << int(c.actions[0]);
    EXPECT_EQ(info_.Players[0].ActionsTotal, c.escRead ? 1u : 0u) << c.version;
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
