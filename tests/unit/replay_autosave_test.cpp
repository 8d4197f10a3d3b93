// Autosave of the game's LastReplay.w3g, on writer-made replays in a game folder of the test.
#include "services/replay_autosave.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "gamedata/log.h"
#include "platform/registry.h"
#include "support/services_fixture.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Bytes;
using testsupport::GameOf;
using testsupport::ReadFile;

constexpr char kGameKey[] = "Software\\Blizzard Entertainment\\Warcraft III";
// The name the template of these tests gives the game of OneVersusOne.
constexpr char kSavedName[] = "A (Orc)-vs-B (Hum)_(2)EchoIsles.w3g";

testsupport::GameBuilder OneVersusOne() {
  return GameOf({{"A", 0, 0x02}, {"B", 1, 0x01}});
}

// A game installed in "Warcraft III" of the test, its replay folder spelled `replayFolder`.
class ReplayAutosaveTest : public testsupport::ServicesTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::RegistryStore().WriteString(platform::RegistryRoot::CurrentUser, kGameKey,
                                                      "InstallPath", Game()));
    UseIni("");
    testsupport::ServicesTest::SetUp();
    main_.Property->AutoSave = true;
  }
  std::string Game() const { return dir_.File("Warcraft III"); }
  // Quorvel.ini with `nameTemplate` and `more` lines.
  void UseIni(const std::string& more, const std::string& nameTemplate = "{Players}_{Map}") {
    WriteIni("[Quorvel]\nQuorvel_Template=" + nameTemplate + "\n" + more);
    ReadMainConfiguration();
  }
  // The game writes its last game.
  std::string PlayGame(const testsupport::GameBuilder& game = OneVersusOne(),
                       const std::string& name = "replay/LastReplay.w3g") {
    Folder("Warcraft III/" + fs::path(name).parent_path().string());
    return WriteGame("Warcraft III/" + name, game);
  }
  std::string Replays(const std::string& name = "") const {
    return dir_.File("Warcraft III/replay" + (name.empty() ? "" : "/" + name));
  }

  ReplayAutosave autosave_;
};

TEST_F(ReplayAutosaveTest, WithoutLastReplayTicksDoNothing) {
  Folder("Warcraft III/replay");
  const std::string other = dir_.Write("Warcraft III/replay/Other.w3g", Bytes{1});
  for (int tick = 0; tick < 2; ++tick)
    EXPECT_EQ(autosave_.Tick(main_).status, AutosaveStatus::NoReplay);
  EXPECT_EQ(ReadFile(other), Bytes{1});
  EXPECT_EQ(std::distance(fs::directory_iterator(Replays()), fs::directory_iterator()), 1);
  EXPECT_TRUE(prompter_.asked.empty());
}

TEST_F(ReplayAutosaveTest, NothingIsSavedWhenOffOrBusyOrWithoutAGame) {
  const std::string last = PlayGame();
  main_.Property->AutoSave = false;
  EXPECT_EQ(autosave_.Tick(main_).status, AutosaveStatus::Off);
  main_.Property->AutoSave = true;
  main_.Busy = true;
  EXPECT_EQ(autosave_.Tick(main_).status, AutosaveStatus::Busy);
  main_.Busy = false;
  // "NULL" (no registry key), no folder, or one relative to the current folder.
  PlayGame(OneVersusOne(), "NULL/replay/LastReplay.w3g");
  const testsupport::CurrentFolder current(Game());
  for (const char* folder : {"NULL", "", "."}) {
    main_.Property->WarcraftFolder = folder;
    EXPECT_EQ(autosave_.Tick(main_).status, AutosaveStatus::NoReplay) << folder;
  }
  EXPECT_TRUE(fs::exists(last));
}

TEST_F(ReplayAutosaveTest, LastReplayIsRenamedAfterTheTemplateWhateverTheLetterCase) {
  UseIni("Quorvel_TypeSort=0\n");
  main_.Property->AutoSave = true;
  CLog log(dir_.File("quorvel.log").c_str());
  main_.Log = &log;
  const std::string last = PlayGame(OneVersusOne(), "REPLAY/lastreplay.W3G");
  const Bytes bytes = ReadFile(last);
  const AutosaveResult result = autosave_.Tick(main_);
  ASSERT_EQ(result.status, AutosaveStatus::Saved);
  EXPECT_EQ(result.source, last);
  EXPECT_EQ(result.saved, dir_.File("Warcraft III/REPLAY/") + kSavedName);
  EXPECT_FALSE(fs::exists(last));
  EXPECT_EQ(ReadFile(result.saved), bytes);
  ASSERT_TRUE(result.sort);
  EXPECT_EQ(result.sort->status, SortStatus::InPlace);
  EXPECT_EQ(testsupport::LogMessages(dir_.File("quorvel.log")),
            (std::vector<std::string>{"AutoSave: Start...\n", "AutoSave: done\n"}));
  EXPECT_EQ(autosave_.Tick(main_).status, AutosaveStatus::NoReplay);
}

TEST_F(ReplayAutosaveTest, TwoGamesOfOneNameInTheReplayFolderBecomeNameAndName1) {
  // Criterion 0 and no sort folder: the first stays in the replay folder.
  UseIni("Quorvel_TypeSort=0\n");
  main_.Property->AutoSave = true;
  PlayGame();
  ASSERT_EQ(autosave_.Tick(main_).status, AutosaveStatus::Saved);
  const Bytes first = ReadFile(Replays(kSavedName));
  testsupport::GameBuilder second = OneVersusOne();
  second.gameName = "Second";
  const Bytes secondBytes = ReadFile(PlayGame(second));
  const AutosaveResult result = autosave_.Tick(main_);
  ASSERT_EQ(result.status, AutosaveStatus::Saved);
  EXPECT_EQ(result.saved, Replays("A (Orc)-vs-B (Hum)_(2)EchoIsles1.w3g"));
  EXPECT_EQ(ReadFile(Replays(kSavedName)), first);
  EXPECT_EQ(ReadFile(result.saved), secondBytes);
}

TEST_F(ReplayAutosaveTest, ASecondGameWhoseSortTargetIsTakenStaysInTheReplayFolder) {
  // Sorted by version: the first goes into "1.26", the second keeps the free name in the replay
  // folder and its move into "1.26" fails.
  UseIni("Quorvel_TypeSort=9\n");
  main_.Property->AutoSave = true;
  PlayGame();
  const AutosaveResult first = autosave_.Tick(main_);
  ASSERT_EQ(first.status, AutosaveStatus::Saved);
  ASSERT_TRUE(first.sort);
  EXPECT_EQ(first.sort->status, SortStatus::Moved);
  EXPECT_EQ(first.sort->target, Replays(std::string("1.26/") + kSavedName));
  const Bytes firstBytes = ReadFile(first.sort->target);

  testsupport::GameBuilder again = OneVersusOne();
  again.gameName = "Second";
  const Bytes secondBytes = ReadFile(PlayGame(again));
  const AutosaveResult second = autosave_.Tick(main_);
  ASSERT_EQ(second.status, AutosaveStatus::Saved);
  EXPECT_EQ(second.saved, Replays(kSavedName));
  ASSERT_TRUE(second.sort);
  EXPECT_EQ(second.sort->status, SortStatus::TargetExists);
  EXPECT_EQ(ReadFile(Replays(kSavedName)), secondBytes);
  EXPECT_EQ(ReadFile(first.sort->target), firstBytes);
}

TEST_F(ReplayAutosaveTest, ANameThatWouldLeaveTheFolderOrThatWindowsRefusesKeepsLastReplay) {
  for (const char* nameTemplate : {"{GameName}", "{TimeOfGame}", "..{"}) {
    SCOPED_TRACE(nameTemplate);
    UseIni("Quorvel_TypeSort=0\n", nameTemplate);
    main_.Property->AutoSave = true;
    testsupport::GameBuilder game = OneVersusOne();
    game.gameName = "../escape";
    Folder("Warcraft III/escape");
    const std::string last = PlayGame(game);
    EXPECT_EQ(autosave_.Tick(main_).status, AutosaveStatus::RefusedName);
    EXPECT_TRUE(fs::exists(last));
    EXPECT_TRUE(fs::is_empty(dir_.File("Warcraft III/escape")));
  }
}

TEST_F(ReplayAutosaveTest, AReplayThatDoesNotOpenIsToldOnceUntilTheGameWritesItAgain) {
  Folder("Warcraft III/replay");
  const std::string last = dir_.Write("Warcraft III/replay/LastReplay.w3g", Bytes(100, 0x55));
  EXPECT_EQ(autosave_.Tick(main_).status, AutosaveStatus::Unreadable);
  EXPECT_EQ(autosave_.Tick(main_).status, AutosaveStatus::SeenBefore);
  EXPECT_EQ(autosave_.Tick(main_).status, AutosaveStatus::SeenBefore);
  EXPECT_EQ(prompter_.Texts(), std::vector<std::string>{"Не удается распаковать w3g файл"});
  EXPECT_EQ(ReadFile(last), Bytes(100, 0x55));
  // The next game.
  PlayGame();
  EXPECT_EQ(autosave_.Tick(main_).status, AutosaveStatus::Saved);
  EXPECT_EQ(prompter_.asked.size(), 1u);
}

}  // namespace
