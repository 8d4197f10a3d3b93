// Opening a replay in the game: what would be started, and what the user is told when it cannot.
#include "services/game_launcher.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "support/recording_prompter.h"
#include "support/temp_dir.h"

namespace {

using testsupport::RecordingStarter;

using testsupport::RecordingPrompter;
using testsupport::TempDir;
using Words = std::vector<std::string>;

// Keeps what it is asked to start and answers with `error`.
class GameLauncherTest : public ::testing::Test {
 protected:
  GameLauncherTest() {
    context_.Property = std::make_shared<QUORVEL_PROPERTY>();
    context_.Property->WarcraftFolder = dir_.File("Warcraft III");
    context_.Property->Game_Launcher = "wine";
    context_.Prompts = &prompter_;
    std::filesystem::create_directories(dir_.File("Warcraft III"));
  }
  void ExpectTold(const std::string& text) const {
    ASSERT_EQ(prompter_.asked.size(), 1u);
    EXPECT_EQ(prompter_.asked[0].text, text);
    EXPECT_EQ(prompter_.asked[0].caption, "Ошибка");
    EXPECT_EQ(prompter_.asked[0].icon, PromptIcon::Error);
  }

  TempDir dir_;
  RecordingPrompter prompter_;
  RecordingStarter starter_;
  TQuorvel_Is_Here context_;
};

TEST(GameLauncher, LauncherWords) {
  struct Case {
    std::string launcher;
    Words words;
  };
  const Case cases[] = {
      {"wine", {"wine"}},
      {"", {}},
      {"  wine64 \t", {"wine64"}},
      {"env WINEPREFIX=/opt/war3 wine", {"env", "WINEPREFIX=/opt/war3", "wine"}},
      {"env WINEPREFIX=\"/home/me/war 3\" wine", {"env", "WINEPREFIX=/home/me/war 3", "wine"}},
      {"\"/opt/my wine/bin/wine\"", {"/opt/my wine/bin/wine"}},
      {"run \"\" x", {"run", "", "x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.launcher);
    EXPECT_EQ(LauncherWords(c.launcher), c.words);
  }
}

TEST_F(GameLauncherTest, TheGameStartsThroughTheLauncherInItsFolder) {
  // A game copied from Windows may spell its program in another case.
  const std::string game = dir_.Write("Warcraft III/war3.EXE", {'M', 'Z'});
  context_.Property->Game_Launcher = "env WINEDEBUG=-all wine";
  const std::string replay = "/home/me/replays/Мой \"лучший\" реплей\xFF.w3g";
  EXPECT_TRUE(OpenInGame(context_, replay, starter_));
  ASSERT_EQ(starter_.started.size(), 1u);
  // Wine takes the replay's path on Z:, whatever drive the game's folder is on; every byte of the
  // name stays.
  EXPECT_EQ(starter_.started[0], (Words{"env", "WINEDEBUG=-all", "wine", game, "-loadfile",
                                        "Z:\\home\\me\\replays\\Мой \"лучший\" реплей\xFF.w3g"}));
  EXPECT_EQ(starter_.folders[0], dir_.File("Warcraft III"));
  EXPECT_TRUE(prompter_.asked.empty());
}

TEST_F(GameLauncherTest, WithoutALauncherTheGameItselfIsStarted) {
  const std::string game = dir_.Write("Warcraft III/War3.exe", {'M', 'Z'});
  context_.Property->Game_Launcher = "";
  EXPECT_TRUE(OpenInGame(context_, "/r/a.w3g", starter_));
  ASSERT_EQ(starter_.started.size(), 1u);
  EXPECT_EQ(starter_.started[0], (Words{game, "-loadfile", "Z:\\r\\a.w3g"}));
}

TEST_F(GameLauncherTest, NoGameProgramIsToldAndNothingStarts) {
  // No War3.exe at all; a folder of that name is no program either.
  const std::string missing =
      "Игра не найдена: в папке " + dir_.File("Warcraft III") + " нет War3.exe.";
  EXPECT_FALSE(OpenInGame(context_, "/r/a.w3g", starter_));
  ExpectTold(missing);
  std::filesystem::create_directories(dir_.File("Warcraft III/War3.exe"));
  prompter_.asked.clear();
  EXPECT_FALSE(OpenInGame(context_, "/r/a.w3g", starter_));
  ExpectTold(missing);
  EXPECT_TRUE(starter_.started.empty());
}

TEST_F(GameLauncherTest, NoGameFolderIsToldAndNothingStarts) {
  // "NULL" (no registry key) or a relative folder is never looked up in the current folder.
  const testsupport::CurrentFolder current(dir_.path());
  std::filesystem::create_directories(dir_.File("NULL"));
  dir_.Write("NULL/War3.exe", {'M', 'Z'});
  for (const char* folder : {"", "NULL", "NULL/"}) {
    SCOPED_TRACE(folder);
    context_.Property->WarcraftFolder = folder;
    prompter_.asked.clear();
    EXPECT_FALSE(OpenInGame(context_, "/r/a.w3g", starter_));
    ExpectTold("Игра не найдена: папка игры не задана.");
  }
  EXPECT_TRUE(starter_.started.empty());
}

TEST_F(GameLauncherTest, ALauncherThatCannotStartIsTold) {
  dir_.Write("Warcraft III/War3.exe", {'M', 'Z'});
  starter_.error = ENOENT;  // no "wine" on this system
  EXPECT_FALSE(OpenInGame(context_, "/r/a.w3g", starter_));
  EXPECT_EQ(starter_.started.size(), 1u);
  ExpectTold("Игра не запустилась: не удалось выполнить wine.");
}

}  // namespace
