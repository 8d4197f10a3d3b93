// Autosave of the game's LastReplay.w3g, on writer-made replays in a game folder of the test.
#include "services/replay_autosave.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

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
  // The ticks of a file that has stopped changing: the first that does more than wait.
  AutosaveResult Tick() {
    AutosaveResult result;
    for (int tick = 0; tick <= kSettleTicks; ++tick) {
      result = autosave_.Tick(main_);
      if (result.status != AutosaveStatus::Settling) break;
    }
    return result;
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
  const AutosaveResult result = Tick();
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
  ASSERT_EQ(Tick().status, AutosaveStatus::Saved);
  const Bytes first = ReadFile(Replays(kSavedName));
  testsupport::GameBuilder second = OneVersusOne();
  second.gameName = "Second";
  const Bytes secondBytes = ReadFile(PlayGame(second));
  const AutosaveResult result = Tick();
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
  const AutosaveResult first = Tick();
  ASSERT_EQ(first.status, AutosaveStatus::Saved);
  ASSERT_TRUE(first.sort);
  EXPECT_EQ(first.sort->status, SortStatus::Moved);
  EXPECT_EQ(first.sort->target, Replays(std::string("1.26/") + kSavedName));
  const Bytes firstBytes = ReadFile(first.sort->target);

  testsupport::GameBuilder again = OneVersusOne();
  again.gameName = "Second";
  const Bytes secondBytes = ReadFile(PlayGame(again));
  const AutosaveResult second = Tick();
  ASSERT_EQ(second.status, AutosaveStatus::Saved);
  EXPECT_EQ(second.saved, Replays(kSavedName));
  ASSERT_TRUE(second.sort);
  EXPECT_EQ(second.sort->status, SortStatus::TargetExists);
  EXPECT_EQ(ReadFile(Replays(kSavedName)), secondBytes);
  EXPECT_EQ(ReadFile(first.sort->target), firstBytes);
}

TEST_F(ReplayAutosaveTest, ANameThatWouldLeaveTheFolderOrHideTheReplayKeepsLastReplay) {
  const struct {
    const char* nameTemplate;
    AutosaveStatus status;
    FileNameProblem problem;
  } cases[] = {
      {"{GameName}", AutosaveStatus::RefusedName, FileNameProblem::Slash},
      {"", AutosaveStatus::RefusedName, FileNameProblem::Hidden},
      {"..{", AutosaveStatus::TemplateError, FileNameProblem::None},
      {"{GameName}{Map", AutosaveStatus::TemplateError, FileNameProblem::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nameTemplate);
    UseIni("Quorvel_TypeSort=0\n", c.nameTemplate);
    main_.Property->AutoSave = true;
    testsupport::GameBuilder game = OneVersusOne();
    game.gameName = "../escape";
    Folder("Warcraft III/escape");
    const std::string last = PlayGame(game);
    const AutosaveResult result = Tick();
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.problem, c.problem);
    EXPECT_TRUE(AutosaveNeedsTelling(result));
    EXPECT_TRUE(fs::exists(last));
    EXPECT_TRUE(fs::is_empty(dir_.File("Warcraft III/escape")));
    // Told once: the ticks after leave the same file alone.
    EXPECT_EQ(autosave_.Tick(main_).status, AutosaveStatus::SeenBefore);
  }
  // A template that names it well takes the file at the next tick.
  UseIni("Quorvel_TypeSort=0\n");
  main_.Property->AutoSave = true;
  EXPECT_EQ(Tick().status, AutosaveStatus::Saved);
}

// Nothing is asked from the timer: the open's message stays in the result, and the file is told
// once until the game writes it anew.
TEST_F(ReplayAutosaveTest, AReplayThatDoesNotOpenIsToldOnceUntilTheGameWritesItAgain) {
  Folder("Warcraft III/replay");
  const std::string last = dir_.Write("Warcraft III/replay/LastReplay.w3g", Bytes(100, 0x55));
  const AutosaveResult refused = Tick();
  EXPECT_EQ(refused.status, AutosaveStatus::Unreadable);
  EXPECT_EQ(refused.messages, std::vector<std::string>{"Не удается распаковать w3g файл"});
  EXPECT_TRUE(AutosaveNeedsTelling(refused));
  EXPECT_EQ(autosave_.Tick(main_).status, AutosaveStatus::SeenBefore);
  EXPECT_EQ(autosave_.Tick(main_).status, AutosaveStatus::SeenBefore);
  EXPECT_TRUE(prompter_.asked.empty());
  EXPECT_EQ(ReadFile(last), Bytes(100, 0x55));
  // The next game.
  PlayGame();
  EXPECT_EQ(Tick().status, AutosaveStatus::Saved);
  EXPECT_TRUE(prompter_.asked.empty());
}

// The game writes LastReplay.w3g for a while: it is taken only once its size and times have
// stayed the same for two ticks.
TEST_F(ReplayAutosaveTest, AReplayTheGameIsStillWritingIsLeftUntilItSettles) {
  std::optional<FileLook> look = FileLook{100, 1000, 1000};
  ReplayAutosave autosave(Calendar::Program(), [&](const std::string&) { return look; });
  UseIni("Quorvel_TypeSort=0\n");
  main_.Property->AutoSave = true;
  const std::string last = PlayGame();
  EXPECT_EQ(autosave.Tick(main_).status, AutosaveStatus::Settling);
  look = FileLook{200, 1001, 1001};  // it grows
  EXPECT_EQ(autosave.Tick(main_).status, AutosaveStatus::Settling);
  EXPECT_EQ(autosave.Tick(main_).status, AutosaveStatus::Settling);
  look = FileLook{200, 1002, 1002};  // written again, same size
  EXPECT_EQ(autosave.Tick(main_).status, AutosaveStatus::Settling);
  EXPECT_EQ(autosave.Tick(main_).status, AutosaveStatus::Settling);
  EXPECT_TRUE(fs::exists(last));
  const AutosaveResult saved = autosave.Tick(main_);
  EXPECT_EQ(saved.status, AutosaveStatus::Saved);
  EXPECT_FALSE(fs::exists(last));
  EXPECT_FALSE(AutosaveNeedsTelling(saved));
  // A busy window waits as it did.
  main_.Busy = true;
  EXPECT_EQ(autosave.Tick(main_).status, AutosaveStatus::Busy);
}

}  // namespace
