// The game start record: host, game name, encoded settings, players, slots.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "gamedata/log.h"
#include "replay_parser.h"
#include "support/game_builder.h"
#include "support/replay_writer.h"
#include "support/temp_dir.h"

using namespace testsupport;

namespace {

// Each test gets a temporary folder that is also the current folder, a log file inside it, and one
// parser and one GeneralInfo that later Parse calls reuse.
class GameStartTest : public testing::Test {
 protected:
  void SetUp() override {
    log_ = std::make_unique<CLog>(dir_.File("quorvel.log").c_str());
    // The log of the last ParseReplay is the one ParseCompressedData writes to.
    ParserData request{};
    request.GeneralInfo = &info_;
    request.LogObject = log_.get();
    // "none.w3g" is never written. The call is made only for the log it sets, as the comment above
    // says.
    parser_.ParseReplay(&request, dir_.File("none.w3g").c_str());
  }

  // Parses the game start record of `game` (mode 1) and returns the result code.
  int32_t Parse(const GameBuilder& game, uint8_t mode = VANTREL_PARSE_GAME_START) {
    // The built bytes are kept in a fixture member, not a local, so they last until the test ends.
    data_ = game.Build();
    CompressedDataParams params{};
    params.Data = data_.data();
    params.DataSize = static_cast<uint32_t>(data_.size());
    params.GeneralInfo = &info_;
    params.ParseMode = mode;
    // Returns the parser's code: in these tests 0 on success and 1 when a record is damaged.
    return parser_.ParseCompressedData(&params);
  }
  // A null ErrorText becomes "(null)", so a failure message never streams a null char pointer.
  std::string Error() const { return info_.ErrorText != nullptr ? info_.ErrorText : "(null)"; }

  // dir_ is declared before inFolder_. Members are built in declaration order, so the folder
  // exists before CurrentFolder enters it. They are destroyed in reverse order, so the old current
  // folder is restored before the folder is removed.
  TempDir dir_;
  CurrentFolder inFolder_{dir_.path()};
  std::unique_ptr<CLog> log_;
  vantrel::ReplayParser parser_;
  GeneralInfo info_{};
  Bytes data_;
};

// The host is Alder with id 1, and one other player is Brisk with id 2. The two slots follow the
// field order checked in SlotFieldsInOrder.
GameBuilder TwoPlayers() {
  GameBuilder game;
  game.host = PlayerEntry{1, "Alder", {0}};
  game.players = {PlayerEntry{2, "Brisk", {0}}};
  game.slots = {SlotEntry{1, 100, 2, 0, 0, 0, 0x01, 1, 100},
                SlotEntry{2, 100, 2, 0, 1, 1, 0x02, 1, 90}};
  return game;
}

// A private flag of 8 reads back as PrivateGame 1. No actions are built, so Actions stays null.
TEST_F(GameStartTest, ReadsNamesAndTheRecordFields) {
  GameBuilder game = TwoPlayers();
  game.gameName = "Alder vs Brisk";
  game.mapPath = "Maps\\FrozenThrone\\(4)TwistedMeadows.w3x";
  game.creator = "Alder";
  game.gameType = 1;
  game.privateFlag = 8;
  game.extraWord = 0xBEEF;
  game.extraDword = 0x12345678;
  game.randomSeed = 0xDEADBEEF;
  game.selectMode = 4;
  game.startSpots = 2;
  ASSERT_EQ(Parse(game), 0) << Error();
  EXPECT_STREQ(info_.GameName, "Alder vs Brisk");
  EXPECT_STREQ(info_.MapName, "Maps\\FrozenThrone\\(4)TwistedMeadows.w3x");
  EXPECT_STREQ(info_.GameCreatorName, "Alder");
  EXPECT_EQ(info_.GameType, 1);
  EXPECT_EQ(info_.PrivateGame, 1);
  EXPECT_EQ(info_.ExtraWord, 0xBEEF);
  EXPECT_EQ(info_.ExtraDword, 0x12345678u);
  EXPECT_EQ(info_.RandomSeed, 0xDEADBEEFu);
  EXPECT_EQ(info_.SelectMode, 4);
  EXPECT_EQ(info_.StartSpotCount, 2);
  EXPECT_EQ(info_.SlotRecordCount, 2);
  EXPECT_EQ(info_.Actions, nullptr);
}

// An extra block of eight bytes gives ExtraValue and Race: 0x40 | 0x08 reads back as 0x48. A block
// of one byte leaves both zero. The host's RecordID is 0 and the other player's is 0x16.
TEST_F(GameStartTest, ExtraDataOfEightBytesCarriesValueAndRace) {
  GameBuilder game = TwoPlayers();
  game.host.extra = LadderExtra(0x11223344, 0x40 | 0x08);
  game.players[0].extra = {7};  // one byte: skipped
  ASSERT_EQ(Parse(game), 0) << Error();
  ASSERT_EQ(info_.PlayerCount, 2);
  EXPECT_EQ(info_.Players[0].ExtraValue, 0x11223344u);
  EXPECT_EQ(info_.Players[0].Race, 0x48u);
  EXPECT_EQ(info_.Players[1].ExtraValue, 0u);
  EXPECT_EQ(info_.Players[1].Race, 0u);
  EXPECT_EQ(info_.Players[0].RecordID, 0);
  EXPECT_EQ(info_.Players[1].RecordID, 0x16);
}

// One row holds the first four settings bytes as decoded and the fields expected from them.
struct SettingsCase {
  std::array<uint8_t, 4> bytes;  // decoded settings bytes 0 to 3
  uint8_t speed, visibility, observers, teamsTogether, fixedTeams, sharedControl, randomHero,
      randomRaces, referee;
};

TEST_F(GameStartTest, DecodesTheSettings) {
  const SettingsCase cases[] = {
      {{0x02, 0x08, 0x06, 0x00}, 3, 4, 0, 0, 1, 0, 0, 0, 0},
      {{0x00, 0x08, 0x00, 0x00}, 1, 4, 0, 0, 0, 0, 0, 0, 0},
      {{0x01, 0x08, 0x02, 0x00}, 2, 4, 0, 0, 0, 0, 0, 0, 0},
      {{0x03, 0x0E, 0x04, 0x00}, 2, 7, 0, 0, 0, 0, 0, 0, 0},
      {{0x02, 0x01, 0x00, 0x00}, 3, 15, 0, 0, 0, 0, 0, 0, 0},
      {{0x02, 0x0F, 0x00, 0x00}, 3, 15, 0, 0, 0, 0, 0, 0, 0},
      {{0x02, 0x04, 0x00, 0x00}, 3, 2, 0, 0, 0, 0, 0, 0, 0},
      {{0x02, 0x02, 0x00, 0x00}, 3, 1, 0, 0, 0, 0, 0, 0, 0},
      {{0x02, 0x28, 0x00, 0x00}, 3, 4, 2, 0, 0, 0, 0, 0, 0},
      {{0x02, 0x38, 0x00, 0x00}, 3, 4, 3, 0, 0, 0, 0, 0, 0},
      {{0x02, 0x48, 0x00, 0x00}, 3, 4, 0, 1, 0, 0, 0, 0, 0},
      {{0x02, 0x08, 0x00, 0x07}, 3, 4, 0, 0, 0, 1, 1, 1, 0},
      {{0x02, 0x08, 0x00, 0x40}, 3, 4, 4, 0, 0, 0, 0, 0, 1},  // a referee makes observers referees
      {{0x02, 0x38, 0x00, 0x40}, 3, 4, 4, 0, 0, 0, 0, 0, 1},
  };
  for (const SettingsCase& c : cases) {
    GameBuilder game = TwoPlayers();
    // Only bytes 0 to 3 are replaced. The rest keep the builder's defaults.
    std::copy(c.bytes.begin(), c.bytes.end(), game.settings.begin());
    ASSERT_EQ(Parse(game), 0) << Error();
    SCOPED_TRACE(testing::Message() << std::hex << int(c.bytes[0]) << " " << int(c.bytes[1]) << " "
                                    << int(c.bytes[2]) << " " << int(c.bytes[3]));
    EXPECT_EQ(info_.GameSpeed, c.speed);
    EXPECT_EQ(info_.Visibility, c.visibility);
    EXPECT_EQ(info_.Observers, c.observers);
    EXPECT_EQ(info_.TeamsTogether, c.teamsTogether);
    EXPECT_EQ(info_.FixedTeams, c.fixedTeams);
    EXPECT_EQ(info_.FullSharedUnitControl, c.sharedControl);
    EXPECT_EQ(info_.RandomHero, c.randomHero);
    EXPECT_EQ(info_.RandomRaces, c.randomRaces);
    EXPECT_EQ(info_.Referee, c.referee);
  }
}

TEST_F(GameStartTest, MapChecksumIsTheEncodedValue) {
  GameBuilder game = TwoPlayers();
  // Decoded 9 to 12: an even byte is stored plus one, an odd one as it is.
  game.settings[9] = 0x10;
  game.settings[10] = 0x21;
  game.settings[11] = 0xFE;
  game.settings[12] = 0x7F;
  ASSERT_EQ(Parse(game), 0) << Error();
  // Tracing the rule above: 0x10 is even and becomes 0x11, 0x21 stays, 0xFE becomes 0xFF, and 0x7F
  // stays. Byte 9 is the lowest, giving 0x7FFF2111.
  EXPECT_EQ(info_.MapChecksum, 0x7FFF2111u);
}

// The host, id 1, and entries 5, 2, 3 come out sorted as 1, 2, 3, 5. The player count field says
// 12 but is not used: PlayerCount is the 4 entries actually read.
TEST_F(GameStartTest, PlayersAreOrderedByIdAndCountedAsRead) {
  GameBuilder game;
  game.host = PlayerEntry{1, "One", {0}};
  game.players = {PlayerEntry{5, "Five", {0}}, PlayerEntry{2, "Two", {0}},
                  PlayerEntry{3, "Three", {0}}};
  game.playerCountField = 12;
  game.slots = {SlotEntry{3}, SlotEntry{1}, SlotEntry{9}, SlotEntry{5}};
  game.slots[2].computer = 1;
  ASSERT_EQ(Parse(game), 0) << Error();
  ASSERT_EQ(info_.PlayerCount, 4);
  const std::vector<std::pair<int, std::string>> expected = {
      {1, "One"}, {2, "Two"}, {3, "Three"}, {5, "Five"}};
  const PlayerRecord* player = info_.Players;
  // Following Next from the first player must visit the array elements in order and end in null
  // after the fourth.
  for (size_t i = 0; i < expected.size(); ++i, player = player->Next) {
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player, &info_.Players[i]) << "the list runs through the array";
    EXPECT_EQ(player->PlayerID, expected[i].first);
    EXPECT_EQ(player->PlayerName, expected[i].second);
  }
  EXPECT_EQ(player, nullptr);

  // Slots keep file order; each player holds the first slot of its id and the slot holds it.
  ASSERT_EQ(info_.SlotRecordCount, 4);
  EXPECT_EQ(info_.Slots[0].PlayerID, 3);
  // Slot 0 has id 3, and the player with id 3 is at index 2 after sorting, so the link runs both
  // ways between Slots[0] and Players[2].
  EXPECT_EQ(info_.Slots[0].Player, &info_.Players[2]);
  EXPECT_EQ(info_.Players[2].Slot, &info_.Slots[0]);
  EXPECT_EQ(info_.Players[0].Slot, &info_.Slots[1]);
  EXPECT_EQ(info_.Slots[2].Player, nullptr) << "no player has id 9";
  // The slot whose computer flag was set reads IsHuman 0, and an unflagged one reads 1.
  EXPECT_EQ(info_.Slots[2].IsHuman, 0);
  EXPECT_EQ(info_.Slots[1].IsHuman, 1);
  EXPECT_EQ(info_.Players[1].Slot, nullptr) << "no slot has id 2";
  EXPECT_EQ(info_.Slots[3].Next, nullptr);
  EXPECT_EQ(info_.Slots[0].Next, &info_.Slots[1]);
}

TEST_F(GameStartTest, SlotFieldsInOrder) {
  GameBuilder game = TwoPlayers();
  // The fourth constructor value is the computer flag, so its 0 reads back as IsHuman 1.
  game.slots = {SlotEntry{1, 0x64, 2, 0, 3, 7, 0x44, 2, 80}};
  ASSERT_EQ(Parse(game), 0) << Error();
  const SlotRecord& slot = info_.Slots[0];
  EXPECT_EQ(slot.PlayerID, 1);
  EXPECT_EQ(slot.DownloadStatus, 0x64);
  EXPECT_EQ(slot.SlotStatus, 2);
  EXPECT_EQ(slot.IsHuman, 1);
  EXPECT_EQ(slot.TeamNumber, 3);
  EXPECT_EQ(slot.ColorNumber, 7);
  EXPECT_EQ(slot.Race, 0x44);
  EXPECT_EQ(slot.AIStrength, 2);
  EXPECT_EQ(slot.PlayerHandicap, 80);
}

// Trailing spaces are removed from player names, the game name and the creator. Cyrillic and CJK
// bytes pass unchanged.
TEST_F(GameStartTest, NamesLoseTrailingBlanksAndKeepTheirScript) {
  GameBuilder game = TwoPlayers();
  game.host.name = "Alder   ";
  game.players[0].name = "Игрок";
  game.players.push_back(PlayerEntry{3, "玩家一号", {0}});
  game.gameName = "Местная игра ";
  game.creator = "Alder  ";
  ASSERT_EQ(Parse(game), 0) << Error();
  EXPECT_STREQ(info_.Players[0].PlayerName, "Alder");
  EXPECT_STREQ(info_.Players[1].PlayerName, "Игрок");
  EXPECT_STREQ(info_.Players[2].PlayerName, "玩家一号");
  EXPECT_STREQ(info_.GameName, "Местная игра");
  EXPECT_STREQ(info_.GameCreatorName, "Alder");
}

TEST_F(GameStartTest, RecordErrorsStopTheParseButKeepWhatWasRead) {
  // The player count field claims more players than the entries that follow.
  GameBuilder wrongId = TwoPlayers();
  wrongId.startRecordId = 0x18;
  wrongId.playerCountField = 24;
  GameBuilder biggerSize = TwoPlayers();
  // The record declares one byte more than two nine-byte slots and seven more bytes, so the bytes
  // read fall one short of its size.
  biggerSize.sizeOfData = static_cast<uint16_t>(7 + 9 * 2 + 1);
  biggerSize.playerCountField = 24;
  // The third element is the number of slots expected to survive: none when the id is wrong, both
  // when only the size is off.
  const std::tuple<GameBuilder, const char*, int32_t> cases[] = {
      {wrongId, "Error parsing GameStartRecord - 0x19", 0},
      {biggerSize, "ERROR: SizeOfData and BytesRead does not match", 2},
  };
  for (const auto& [game, error, slots] : cases) {
    // Both damaged records make a full parse return 1.
    EXPECT_EQ(Parse(game, VANTREL_PARSE_FULL), 1);
    EXPECT_EQ(Error(), error);
    // Read in file order, neither sorted nor linked; no action parsed.
    ASSERT_NE(info_.Players, nullptr);
    EXPECT_STREQ(info_.Players->PlayerName, "Alder");
    ASSERT_NE(info_.Players->Next, nullptr);
    EXPECT_STREQ(info_.Players->Next->PlayerName, "Brisk");
    EXPECT_EQ(info_.Players->Slot, nullptr);
    EXPECT_EQ(info_.Actions, nullptr);
    // Still arrays of the records counted, as callers index them.
    ASSERT_EQ(info_.PlayerCount, 2);
    EXPECT_EQ(&info_.Players[1], info_.Players->Next);
    EXPECT_EQ(info_.Players[1].Next, nullptr);
    ASSERT_EQ(info_.SlotRecordCount, slots);
    for (int32_t i = 0; i < slots; ++i)
      EXPECT_EQ(info_.Slots[i].Next, i + 1 < slots ? &info_.Slots[i + 1] : nullptr);
  }
  // The size error also reaches the log, behind the "Library: ERROR: " prefix.
  EXPECT_NE(ReadText(dir_.File("quorvel.log"))
                .find("Library: ERROR: ERROR: SizeOfData and BytesRead does not match\n"),
            std::string::npos);
}

TEST_F(GameStartTest, StepsAreLogged) {
  ASSERT_EQ(Parse(TwoPlayers()), 0);
  const std::string log = ReadText(dir_.File("quorvel.log"));
  size_t at = 0;
  for (int step = 1; step <= 6; ++step) {
    const std::string line = "Library: parsing data step " + std::to_string(step) + ".\n";
    // Each search starts where the last line was found, so the six lines must appear in order.
    at = log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << log;
  }
}

TEST_F(GameStartTest, EveryCutOfTheRecordEndsWithAnError) {
  // GameStart() gives the game start record's bytes alone. Every shorter prefix, from empty up to
  // one byte short, must return 1 and set ErrorText, with info_ reused from one cut to the next.
  const Bytes whole = TwoPlayers().GameStart();
  for (size_t size = 0; size < whole.size(); ++size) {
    const Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    CompressedDataParams params{};
    params.Data = part.data();
    params.DataSize = static_cast<uint32_t>(part.size());
    params.GeneralInfo = &info_;
    params.ParseMode = VANTREL_PARSE_FULL;
    EXPECT_EQ(parser_.ParseCompressedData(&params), 1) << size;
    EXPECT_NE(info_.ErrorText, nullptr) << size;
  }
}

TEST_F(GameStartTest, DamagedGameStartOfAValidContainerStillReturnsTrue) {
  GameBuilder game = TwoPlayers();
  game.startRecordId = 0;
  ParserData request{};
  request.GeneralInfo = &info_;
  // BuildReplay wraps the data in a container file. ParseReplay still returns true because the
  // container is readable, while the damaged record's error text is kept.
  const std::string path = dir_.Write("damaged.w3g", BuildReplay(game.Build()));
  EXPECT_TRUE(parser_.ParseReplay(&request, path.c_str()));
  EXPECT_EQ(Error(), "Error parsing GameStartRecord - 0x19");
}

TEST_F(GameStartTest, EmptySlotTableIsValid) {
  GameBuilder game = TwoPlayers();
  game.slots.clear();
  ASSERT_EQ(Parse(game), 0) << Error();
  EXPECT_EQ(info_.SlotRecordCount, 0);
  // With no slots the count is 0, Slots is null, and no player holds a slot.
  EXPECT_EQ(info_.Slots, nullptr);
  EXPECT_EQ(info_.Players[0].Slot, nullptr);
}

}  // namespace

namespace {

TEST_F(GameStartTest, DebugFileListsGameSettingsPlayersSlotsAndTexts) {
  GameBuilder game = TwoPlayers();
  game.TimeSlot(1500).Chat(2, 1, "hi").Leave(1, 2, 9);
  data_ = game.Build();
  CompressedDataParams params{};
  params.Data = data_.data();
  params.DataSize = static_cast<uint32_t>(data_.size());
  params.GeneralInfo = &info_;
  // The debug file is written as debug_file.txt in the current folder, which inFolder_ made the
  // temporary folder. The host, game and map names in it are the builder's defaults. The one time
  // slot of 1500 ms places the chat and the leave at 0:00:01.500 and gives Brisk that time in
  // game, while Alder stays at zero.
  params.WriteDebugFile = 1;
  params.TranslateTexts = 1;
  ASSERT_EQ(parser_.ParseCompressedData(&params), 0) << Error();
  EXPECT_EQ(ReadText(dir_.File("debug_file.txt")),
            "General replay info:\n"
            "GameCreatorName: 'Host'\n"
            "GameName: 'Game'\n"
            "MapName: 'Maps\\FrozenThrone\\(2)EchoIsles.w3x'\n"
            "PlayerCount: 2\n"
            "SlotRecordCount: 2\n"
            "RandomSeed: 12345678h\n"
            "SelectMode: Team and race selectable\n"
            "StartSpotCount: 2\n"
            "GameType: Custom\n"
            "\n"
            "MAP SETTINGS\n"
            "FixedTeams: True\n"
            "FullSharedUnitControl: False'\n"
            "GameSpeed: Fast\n"
            "MapChecksum: '13355779h'\n"
            "Observers: Disabled\n"
            "RandomHero: False\n"
            "RandomRaces: False\n"
            "Referee: False\n"
            "TeamsTogether: True\n"
            "Visibility: Default\n"
            "\n"
            "\n"
            "PLAYERS LIST\n"
            "PlayerID= 1 PlayerName=Alder           Race= 0h Winner=0 ActionsTotal=   0 "
            "TimeInGame: 0:00:00.000\n"
            "PlayerID= 2 PlayerName=Brisk           Race= 0h Winner=1 ActionsTotal=   0 "
            "TimeInGame: 0:00:01.500\n"
            "\n"
            "SLOT RECORDS\n"
            "PlayerID:  1, SlotStatus: 2, IsHuman: 1, TeamNumber: 0, ColorNumber: 0, Race: 1, "
            "AIStrength: 1, "
            "PlayerHandicap: 100\n"
            "PlayerID:  2, SlotStatus: 2, IsHuman: 1, TeamNumber: 1, ColorNumber: 1, Race: 2, "
            "AIStrength: 1, "
            "PlayerHandicap: 90\n"
            "\n"
            "0:00:01.500 Brisk           0 Chat (to allies): 'hi'.\n"
            "0:00:01.500 Brisk           0 Leave game (Connection closed by REMOTE game), "
            "Result=9, Unknown=0\n");
}

}  // namespace
