// The help pages, the about text and the companion launcher of the menus.
#include "services/help_menu.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/registry.h"
#include "services/program_starter.h"
#include "services/replay_context.h"
#include "support/recording_prompter.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

using testsupport::RecordingStarter;

namespace fs = std::filesystem;
using testsupport::RecordingDesktop;
using testsupport::RecordingPrompter;
using testsupport::ScopedEnv;
using testsupport::TempDir;

// A page missing under the given folder makes the call return false, shows the not-found text once
// with an empty caption, and opens nothing on the desktop.
TEST(HelpMenu, AMissingHelpPageIsToldAndNothingOpens) {
  TempDir dir;
  RecordingPrompter prompter;
  RecordingDesktop desktop;
  EXPECT_FALSE(OpenHelpPage(dir.path() + "/", kHelpStartPage, prompter, desktop));
  ASSERT_EQ(prompter.Texts(), std::vector<std::string>{"Файл справки не найден!"});
  EXPECT_EQ(prompter.asked[0].caption, "");
  EXPECT_TRUE(desktop.opened.empty());

  // A folder under the page's name is no page either.
  fs::create_directories(dir.File("help/Cont.htm"));
  // The folder made just above stands at the contacts page's path, so the page must be a file and
  // not just an existing name. The prompter still holds its earlier text, so only the desktop is
  // checked.
  EXPECT_FALSE(OpenHelpPage(dir.path() + "/", kHelpContactsPage, prompter, desktop));
  EXPECT_TRUE(desktop.opened.empty());
}

TEST(HelpMenu, AHelpPageOpensAsAFileUrl) {
  TempDir dir;
  const std::string folder = dir.File("my program") + "/";
  fs::create_directories(folder + "help");
  dir.Write("my program/help/OpenQuorvel.htm", testsupport::Bytes{'<', 'p', '>'});
  RecordingPrompter prompter;
  RecordingDesktop desktop;
  EXPECT_TRUE(OpenHelpPage(folder, kHelpSupportPage, prompter, desktop));
  EXPECT_TRUE(prompter.asked.empty());
  ASSERT_EQ(desktop.opened.size(), 1u);
  // The space in the folder name becomes %20, and the absolute temp path follows the scheme
  // directly.
  EXPECT_EQ(desktop.opened[0], "file://" + dir.path() + "/my%20program/help/OpenQuorvel.htm");
}

TEST(HelpMenu, TheAboutTextEndsWithTheCreditsWhenThereIsNoSystemInformation) {
  const std::string plain = AboutText("");
  // rfind from position 0 matches only at the start, so this checks that the text begins with the
  // name and version line.
  EXPECT_EQ(plain.rfind("Quorvel 1.2\r\n", 0), 0u) << plain;
  for (const char* library : {"Qt", "zlib", "libdeflate", "StormLib", "libjpeg-turbo", "SQLite"}) {
    EXPECT_NE(plain.find(library), std::string::npos) << library;
  }
  EXPECT_NE(plain.find("бесплатно"), std::string::npos);
  const std::string credits = "Программа распространяется бесплатно.\r\n";
  // The credits line is last: from its final occurrence to the end there is exactly its length,
  // with no break added after it.
  EXPECT_EQ(plain.size() - plain.rfind(credits), credits.size());

  const std::string withSystem = AboutText("OS: Debian 12\r\nCPU: 2 cores");
  // The system information follows after one extra CRLF and is taken as given, with no break
  // appended.
  EXPECT_EQ(withSystem, plain + "\r\nOS: Debian 12\r\nCPU: 2 cores");
}

class CompanionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context_.Property = std::make_shared<QUORVEL_PROPERTY>();
    // The launcher command comes first in the command line that is started.
    context_.Property->Game_Launcher = "wine";
  }
  void SetPath(const std::string& path) {
    ASSERT_TRUE(platform::RegistryStore().WriteString(platform::RegistryRoot::CurrentUser,
                                                      kCompanionKey, "Path", path));
  }

  TempDir dir_;
  // Members initialise in declaration order, so dir_ exists before its file path is handed to the
  // variable that points the registry store at an ini file in the temp folder.
  ScopedEnv registry_{"QUORVEL_REGISTRY", dir_.File("registry.ini").c_str()};
  TQuorvel_Is_Here context_;
  RecordingPrompter prompter_;
  RecordingStarter starter_;
};

TEST_F(CompanionTest, WithoutItsFolderOrProgramTheLauncherIsNotFound) {
  // Each of the three failing states shows the same not-found text; they are counted below.
  EXPECT_FALSE(StartCompanion(context_, starter_, prompter_));  // no value
  SetPath(dir_.File("Tarnwick"));                               // no such folder
  EXPECT_FALSE(StartCompanion(context_, starter_, prompter_));
  fs::create_directories(dir_.File("Tarnwick"));  // a folder without the program
  EXPECT_FALSE(StartCompanion(context_, starter_, prompter_));
  EXPECT_EQ(prompter_.Texts(), std::vector<std::string>(3, "Tarnwick не найден."));
  EXPECT_TRUE(starter_.started.empty());
}

TEST_F(CompanionTest, TheLauncherStartsThroughTheConfiguredCommandInItsFolder) {
  fs::create_directories(dir_.File("Tarnwick"));
  const std::string program = dir_.Write("Tarnwick/TARNWICK.exe", testsupport::Bytes{'M', 'Z'});
  SetPath(dir_.File("Tarnwick") + "/");
  EXPECT_TRUE(StartCompanion(context_, starter_, prompter_));
  ASSERT_EQ(starter_.started.size(), 1u);
  // The command line is the launcher followed by the program's full path, and the working folder
  // is the stored path with its trailing slash.
  EXPECT_EQ(starter_.started[0], (std::vector<std::string>{"wine", program}));
  EXPECT_EQ(starter_.folders[0], dir_.File("Tarnwick") + "/");
  EXPECT_TRUE(prompter_.asked.empty());

  // A launcher that does not start is told as well.
  starter_.error = 2;
  // A nonzero starter error makes the start fail. The prompter holds only this one text because
  // the success above asked nothing.
  EXPECT_FALSE(StartCompanion(context_, starter_, prompter_));
  EXPECT_EQ(prompter_.Texts(), std::vector<std::string>{"Tarnwick не найден."});
}

}  // namespace
