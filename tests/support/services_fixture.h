#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "services/calendar.h"
#include "services/file_finder.h"
#include "services/replay_context.h"
#include "support/game_builder.h"
#include "support/recording_prompter.h"
#include "support/replay_writer.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace testsupport {

// A label that shows nothing and never stops.
using QuietLabel = SilentFinderLabel;

// The day of the tests of the file services, and the short date format they use.
inline CalendarDate FixedDay() {
  return {2026, 3, 5};
}
inline constexpr char kFixedDateFormat[] = "dd.MM.yyyy";

// One player of a game made by GameOf.
struct GamePlayer {
  std::string name;
  uint8_t team = 0;
  uint8_t race = 0x01;  // 0x01 Human, 0x02 Orc, 0x04 NightElf, 0x08 Undead, 0x20 Random
};

// A game of these players, the first the host, each in a used slot of their own, on
// Maps\FrozenThrone\(2)EchoIsles.w3x.
inline GameBuilder GameOf(const std::vector<GamePlayer>& players) {
  GameBuilder game;
  for (size_t i = 0; i < players.size(); ++i) {
    const uint8_t id = static_cast<uint8_t>(i + 1);
    const PlayerEntry entry{id, players[i].name, {0}};
    if (i == 0) {
      game.host = entry;
    } else {
      game.players.push_back(entry);
    }
    game.slots.push_back(
        SlotEntry{id, 100, 2, 0, players[i].team, static_cast<uint8_t>(i), players[i].race});
  }
  game.TimeSlot(100);
  return game;
}

// A replay header of version 1.`version` (classic builds) lasting `lengthMs`.
inline ReplayHeader HeaderOf(uint32_t version, uint32_t lengthMs = 0) {
  ReplayHeader header;
  header.gameVersion = version;
  header.buildNumber = 6059;
  header.replayLength = lengthMs;
  return header;
}

// A test of the file services: a program folder, registry file and Wine prefix of its own, the
// main context with the real libvantrel.so and a recording prompter, and the program's calendar
// fixed on 5 March 2026 with dates written "dd.MM.yyyy".
class ServicesTest : public ::testing::Test {
 protected:
  ServicesTest()
      : program_("QUORVEL_PROGRAM_DIR", dir_.File("program").c_str()),
        registry_("QUORVEL_REGISTRY", dir_.File("registry.ini").c_str()),
        wine_("WINEPREFIX", dir_.File("no-wine").c_str()) {
    std::filesystem::create_directories(dir_.File("program"));
    Calendar::SetProgram(std::make_shared<const Calendar>(
        Calendar::WithFormat([] { return FixedDay(); }, kFixedDateFormat)));
  }
  ~ServicesTest() override { Calendar::SetProgram(nullptr); }

  void SetUp() override {
    ReadMainConfiguration();
    main_.Prompts = &prompter_;
    ASSERT_EQ(LoadParserLibrary(main_, std::string(QUORVEL_PROGRAM_DIR) + "/libvantrel.so"),
              ParserLoadResult::Loaded);
  }

  // The main context's configuration, read from the program folder's Quorvel.ini.
  void ReadMainConfiguration() {
    main_.Property = std::make_shared<QUORVEL_PROPERTY>();
    ReadConfiguration(*main_.Property);
  }
  // Writes the program folder's Quorvel.ini (read by private contexts when they are made).
  void WriteIni(const std::string& text) const {
    dir_.Write("program/Quorvel.ini", Bytes(text.begin(), text.end()));
  }
  // Makes the folder `name` of the test (and its parents) and returns its path.
  std::string Folder(const std::string& name) const {
    std::filesystem::create_directories(dir_.File(name));
    return dir_.File(name);
  }
  // Writes the replay of `game` to `name` below the test's folder and returns its path.
  std::string WriteGame(const std::string& name, const GameBuilder& game,
                        const ReplayHeader& header = HeaderOf(26)) const {
    return dir_.Write(name, BuildReplay(game.Build(), header));
  }

  TempDir dir_;
  ScopedEnv program_;
  ScopedEnv registry_;
  ScopedEnv wine_;
  RecordingPrompter prompter_;
  TQuorvel_Is_Here main_;
};

}  // namespace testsupport
