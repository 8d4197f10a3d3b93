/*
 * Tests how ReadConfiguration fills a QUORVEL_PROPERTY record from Quorvel.ini and the registry,
 * and how WriteConfiguration and ApplyDefaultAction change and save it. Each test gets its own
 * temporary folder, and environment variables point the program folder, the registry file and
 * WINEPREFIX into it, so reads and writes stay there. The game folder comes from the InstallPath
 * value that InstallGame stores under kGameKey. The replays, sort and last folders are derived
 * from it, and the tests check them with the game present, absent, gone or unreadable. Saving is
 * checked for key order, preserving the existing text and refusing a file the reader could not
 * read whole.
 */
#include "settings/configuration.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "gamedata/log.h"
#include "platform/registry.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

using testsupport::LogMessages;
using testsupport::ReadText;
using testsupport::ScopedEnv;
using testsupport::TempDir;

// The registry key whose InstallPath value names the game folder; the test without the game shows
// that a read creates this key.
constexpr char kGameKey[] = "Software\\Blizzard Entertainment\\Warcraft III";

// A program folder, a registry file and a game folder of one test's own.
class ConfigurationTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so dir_ already exists when the ScopedEnv members take
  // paths inside it. WINEPREFIX points at a path that is never created.
  ConfigurationTest()
      : program_("QUORVEL_PROGRAM_DIR", dir_.File("program").c_str()),
        registry_("QUORVEL_REGISTRY", dir_.File("registry.ini").c_str()),
        wine_("WINEPREFIX", dir_.File("no-wine").c_str()) {
    // game/replay is made here because a game folder that is missing yields no replays folder, as
    // the last test shows.
    std::filesystem::create_directories(dir_.File("program"));
    std::filesystem::create_directories(dir_.File("game/replay"));
  }

  // A failing ASSERT inside a void helper returns only from the helper, and the test goes on with
  // a registry that lacks the key.
  void InstallGame() {
    ASSERT_TRUE(platform::RegistryStore().WriteString(platform::RegistryRoot::CurrentUser, kGameKey,
                                                      "InstallPath", Game()));
  }
  std::string Game() const { return dir_.File("game"); }
  std::string Ini() const { return dir_.File("program/Quorvel.ini"); }
  void WriteIni(const std::string& text) const {
    dir_.Write("program/Quorvel.ini", testsupport::Bytes(text.begin(), text.end()));
  }
  // Each call reads into a fresh record, so nothing from an earlier read or change carries over.
  QUORVEL_PROPERTY Read() const {
    QUORVEL_PROPERTY property;
    ReadConfiguration(property);
    return property;
  }

  // Declared before the environment guards so that it is built before them and destroyed after
  // them.
  TempDir dir_;
  ScopedEnv program_;
  ScopedEnv registry_;
  ScopedEnv wine_;
};

// With the game installed, WarcraftFolder is the game folder and the last, replays and sort
// folders all default to its replay subfolder; ProgramFolderSlash is ProgramFolder with one "/"
// added.
TEST_F(ConfigurationTest, WithoutAFileEveryKeyHasItsDefault) {
  InstallGame();
  const QUORVEL_PROPERTY p = Read();
  EXPECT_EQ(p.WarcraftFolder, Game());
  EXPECT_EQ(p.ProgramFolder, dir_.File("program"));
  EXPECT_EQ(p.ProgramFolderSlash, dir_.File("program") + "/");
  EXPECT_EQ(p.Quorvel_Template, "[{Date}]{Players}_{Map}[{Version}]");
  EXPECT_EQ(p.My_Folder, "NULL");
  EXPECT_EQ(p.Quorvel_TagPlayersTeamR, " && ");
  EXPECT_EQ(p.SkinName, "GrayPlastic");
  EXPECT_EQ(p.Quorvel_TagPlayersVersus, "-vs-");
  EXPECT_EQ(p.Quorvel_TagPlayersName, 6);
  EXPECT_EQ(p.CurrentLineWidth, 1);
  EXPECT_EQ(p.CurrentLineStyle, 0);
  EXPECT_EQ(p.Quorvel_DeleteDays, 10);
  EXPECT_FALSE(p.Quorvel_KOP3UHA);
  EXPECT_FALSE(p.parser_output);
  EXPECT_FALSE(p.parser_log);
  EXPECT_TRUE(p.Load_Skin);
  EXPECT_FALSE(p.AutoSave);
  EXPECT_FALSE(p.AutoSaveMode);
  EXPECT_FALSE(p.QMode);
  EXPECT_FALSE(p.OnlyInsideMpqMode);
  EXPECT_TRUE(p.ShowWarningDialog);
  EXPECT_FALSE(p.DoubleClickMod);
  EXPECT_EQ(p.Last_Directory, Game() + "/replay");
  EXPECT_EQ(p.w3gCleanerTypesort, 0);
  EXPECT_EQ(p.ReplaysFolder, Game() + "/replay");
  EXPECT_FALSE(p.Quorvel_w3gCleaner);
  EXPECT_EQ(p.Sort_Directory, Game() + "/replay");
  EXPECT_EQ(p.Quorvel_TypeSort, 1);
  EXPECT_EQ(p.Collection_Folder, "");
  EXPECT_TRUE(p.UseCollection);
  EXPECT_FALSE(p.AutoAddInCollection);
  EXPECT_TRUE(p.ShowHintInFileChooser);
  EXPECT_EQ(p.Ladder_Host, "classic.battle.net");
  EXPECT_EQ(p.Game_Launcher, "wine");
  // Reading does not make the file.
  EXPECT_FALSE(std::filesystem::exists(Ini()));
}

// A file written from the built-in defaults must match, byte for byte, one written after reading
// the shipped data/Quorvel.ini, so a default changed in code must also be changed in that file.
TEST_F(ConfigurationTest, TheDeliveredFileHoldsTheDefaults) {
  InstallGame();
  // Both records written out alike must give the same file.
  const auto writtenText = [&](QUORVEL_PROPERTY p, const std::string& name) {
    // Pointing IniFile at a file of its own makes WriteConfiguration write there instead of the
    // program folder's Quorvel.ini.
    p.IniFile = std::make_shared<IniFile>(dir_.File(name));
    EXPECT_TRUE(WriteConfiguration(p));
    return ReadText(dir_.File(name));
  };
  const std::string defaults = writtenText(Read(), "defaults.ini");
  std::filesystem::copy_file(QUORVEL_SOURCE_DIR "/data/Quorvel.ini", Ini());
  EXPECT_EQ(writtenText(Read(), "delivered.ini"), defaults);
}

// The replays folder is taken as written even when it does not exist ("mine"). The sort folder
// falls back to the replays folder when it is empty or does not exist ("gone"). For example,
// "auto" with an empty sort folder gives "auto" for both.
TEST_F(ConfigurationTest, ReplaysAndSortFolders) {
  InstallGame();
  std::filesystem::create_directories(dir_.File("sorted"));
  struct Case {
    std::string replays;  // ReplaysFolder in the file
    std::string sort;     // Sort_Directory in the file
    std::string expectedReplays;
    std::string expectedSort;
  };
  const Case cases[] = {
      {"AUTO", dir_.File("sorted"), Game() + "/replay", dir_.File("sorted")},
      // Only "AUTO" exactly stands for the game's folder.
      {"auto", "", "auto", "auto"},
      {dir_.File("mine"), dir_.File("gone"), dir_.File("mine"), dir_.File("mine")},
      {"AUTO", dir_.File("gone"), Game() + "/replay", Game() + "/replay"},
  };
  for (const Case& c : cases) {
    WriteIni("[Quorvel]\nReplaysFolder=" + c.replays + "\nSort_Directory=" + c.sort + "\n");
    const QUORVEL_PROPERTY p = Read();
    EXPECT_EQ(p.ReplaysFolder, c.expectedReplays) << c.replays;
    EXPECT_EQ(p.Sort_Directory, c.expectedSort) << c.sort;
  }
}

// Numbers are parsed and booleans are read as numbers: "12" and "2" (true) are taken, and "0"
// turns Load_Skin off. Non-numeric text such as "ten" or "yes" keeps the default of 10 or false.
TEST_F(ConfigurationTest, ValuesThatAreNotNumbersGiveTheDefault) {
  InstallGame();
  WriteIni(
      "[Quorvel]\nQuorvel_DeleteDays=ten\nQuorvel_TagPlayersName=12\nparser_log=yes\n"
      "Load_Skin=0\nAutoSave=2\n");
  const QUORVEL_PROPERTY p = Read();
  EXPECT_EQ(p.Quorvel_DeleteDays, 10);
  EXPECT_EQ(p.Quorvel_TagPlayersName, 12);
  EXPECT_FALSE(p.parser_log);
  EXPECT_FALSE(p.Load_Skin);
  EXPECT_TRUE(p.AutoSave);
}

// The key names are the text before the first '=' on each line; section headers carry no '=' and
// are skipped.
TEST_F(ConfigurationTest, WritesEveryKeyInTheFileOrder) {
  InstallGame();
  QUORVEL_PROPERTY p = Read();
  ASSERT_TRUE(WriteConfiguration(p));
  std::vector<std::string> keys;
  const std::string text = ReadText(Ini());
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    if (line.find('=') != std::string::npos) keys.push_back(line.substr(0, line.find('=')));
    start = end + 1;
  }
  const std::vector<std::string> expected = {"Quorvel_Template",
                                             "Quorvel_TagPlayersTeamR",
                                             "Quorvel_TagPlayersVersus",
                                             "My_Folder",
                                             "SkinName",
                                             "Quorvel_TagPlayersName",
                                             "Quorvel_DeleteDays",
                                             "CurrentLineWidth",
                                             "CurrentLineStyle",
                                             "Quorvel_KOP3UHA",
                                             "parser_output",
                                             "parser_log",
                                             "Load_Skin",
                                             "AutoSave",
                                             "AutoSaveMode",
                                             "QMode",
                                             "OnlyInsideMpqMode",
                                             "ShowWarningDialog",
                                             "DoubleClickMod",
                                             "Last_Directory",
                                             "w3gCleanerTypesort",
                                             "ReplaysFolder",
                                             "Quorvel_w3gCleaner",
                                             "Sort_Directory",
                                             "Quorvel_TypeSort",
                                             "Collection_Folder",
                                             "UseCollection",
                                             "AutoAddInCollection",
                                             "ShowHintInFileChooser",
                                             "Ladder_Host",
                                             "Game_Launcher",
                                             "Language"};
  EXPECT_EQ(keys, expected);
  // A replays folder equal to the game's replay folder is stored as AUTO, not as the path.
  EXPECT_NE(text.find("\nReplaysFolder=AUTO\n"), std::string::npos);
}

// Non-ASCII text, the padding spaces of " & ", and a launcher that itself contains '=' and spaces
// must all come back unchanged. A replays folder other than the game's is written out as its path.
TEST_F(ConfigurationTest, WrittenValuesReadBack) {
  InstallGame();
  std::filesystem::create_directories(dir_.File("sorted"));
  QUORVEL_PROPERTY p = Read();
  p.Quorvel_Template = "{Players} на {Map}";
  p.Quorvel_TagPlayersTeamR = " & ";
  p.Quorvel_TagPlayersName = 12;
  p.parser_log = true;
  p.Load_Skin = false;
  p.ReplaysFolder = dir_.File("mine");
  p.Sort_Directory = dir_.File("sorted");
  p.Collection_Folder = dir_.File("collection");
  p.Game_Launcher = "env WINEPREFIX=/opt/war3 wine";
  ASSERT_TRUE(WriteConfiguration(p));
  EXPECT_NE(ReadText(Ini()).find("ReplaysFolder=" + dir_.File("mine") + "\n"), std::string::npos);

  const QUORVEL_PROPERTY q = Read();
  EXPECT_EQ(q.Quorvel_Template, "{Players} на {Map}");
  EXPECT_EQ(q.Quorvel_TagPlayersTeamR, " & ");
  EXPECT_EQ(q.Quorvel_TagPlayersName, 12);
  EXPECT_TRUE(q.parser_log);
  EXPECT_FALSE(q.Load_Skin);
  EXPECT_EQ(q.ReplaysFolder, dir_.File("mine"));
  EXPECT_EQ(q.Sort_Directory, dir_.File("sorted"));
  EXPECT_EQ(q.Collection_Folder, dir_.File("collection"));
  EXPECT_EQ(q.Game_Launcher, "env WINEPREFIX=/opt/war3 wine");
}

// ApplyDefaultAction resets the dialog's settings to values that differ from what missing keys
// give. Examples are Quorvel_KOP3UHA true, w3gCleanerTypesort 1, parser_log true and an empty sort
// folder, where a read without keys gives false, 0, false and the game's replay folder.
TEST_F(ConfigurationTest, TheDefaultActionDiffersFromMissingKeysWhereAsked) {
  InstallGame();
  QUORVEL_PROPERTY p = Read();
  p.SkinName = "Other";
  p.ReplaysFolder = dir_.File("mine");
  p.Quorvel_DeleteDays = 3;
  // The keys that the options dialog has no control for are kept.
  p.parser_output = true;
  p.ShowWarningDialog = false;
  p.Last_Directory = dir_.File("last");
  p.Game_Launcher = "env WINEPREFIX=/opt/war3 wine";
  ApplyDefaultAction(p);
  EXPECT_TRUE(p.parser_output);
  EXPECT_FALSE(p.ShowWarningDialog);
  EXPECT_EQ(p.Last_Directory, dir_.File("last"));
  EXPECT_EQ(p.Game_Launcher, "env WINEPREFIX=/opt/war3 wine");
  EXPECT_EQ(p.SkinName, "GrayPlastic");
  EXPECT_EQ(p.Quorvel_DeleteDays, 10);
  EXPECT_TRUE(p.Quorvel_KOP3UHA);
  EXPECT_EQ(p.w3gCleanerTypesort, 1);
  EXPECT_TRUE(p.parser_log);
  EXPECT_EQ(p.Sort_Directory, "");
  EXPECT_EQ(p.ReplaysFolder, Game() + "/replay");
  // The reset replays folder is saved back as AUTO, and the empty sort folder is saved as an empty
  // value.
  ASSERT_TRUE(WriteConfiguration(p));
  const std::string text = ReadText(Ini());
  EXPECT_NE(text.find("\nReplaysFolder=AUTO\n"), std::string::npos);
  EXPECT_NE(text.find("\nSort_Directory=\n"), std::string::npos);
}

// Saving edits the existing text rather than replacing it: a user comment, a foreign [Other]
// section, a leading byte order mark and LF or CR LF breaks all survive, and only the changed key
// and the added keys differ.
TEST_F(ConfigurationTest, SavingKeepsLineBreaksAndTheByteOrderMark) {
  InstallGame();
  const std::string delivered = ReadText(QUORVEL_SOURCE_DIR "/data/Quorvel.ini");
  const auto withBreaks = [](std::string text, const std::string& lineBreak) {
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at)) {
      text.replace(at, 1, lineBreak);
      // Skipping past the inserted break keeps the '\n' of "\r\n" from being found again, which
      // would loop forever.
      at += lineBreak.size();
    }
    return text;
  };
  struct Case {
    const char* name;
    std::string mark;
    std::string lineBreak;
  };
  const Case cases[] = {
      {"LF", "", "\n"},
      {"CR LF", "", "\r\n"},
      {"mark, LF", "\xEF\xBB\xBF", "\n"},
      {"mark, CR LF", "\xEF\xBB\xBF", "\r\n"},
  };
  for (const Case& c : cases) {
    WriteIni(c.mark + withBreaks("; mine\n" + delivered + "[Other]\nKey=1\n", c.lineBreak));
    QUORVEL_PROPERTY p = Read();
    p.SkinName = "Other";
    ASSERT_TRUE(WriteConfiguration(p)) << c.name;
    // The changed key, and the two keys the delivered file leaves out after the last key of its
    // section (Language; the [Templates] section follows).
    std::string expected = "; mine\n" + delivered + "[Other]\nKey=1\n";
    // 20 is the length of "SkinName=GrayPlastic".
    expected.replace(expected.find("SkinName=GrayPlastic"), 20, "SkinName=Other");
    // Keys missing from the Quorvel section are added on the line after "Language=".
    expected.insert(expected.find('\n', expected.find("Language=")) + 1,
                    "Last_Directory=" + Game() + "/replay\nSort_Directory=" + Game() + "/replay\n");
    EXPECT_EQ(ReadText(Ini()), c.mark + withBreaks(expected, c.lineBreak)) << c.name;
    EXPECT_EQ(Read().SkinName, "Other") << c.name;
  }
}

// The file is four times the reader's bound, so only its head is read. Each of the three writes
// must refuse to save, leave the file byte for byte as it was, leave no "Quorvel.ini.new" beside
// it, and log one line.
TEST_F(ConfigurationTest, AFileNotReadCompletelyIsNotSaved) {
  InstallGame();
  // Far over the reader's bound, with a section at its end that the reader never sees.
  dir_.WriteSparse("program/Quorvel.ini", "[Quorvel]\nSkinName=Mine\nQuorvel_DeleteDays=3\n",
                   4 * IniFile::kMaxFileSize, "\n[Tail]\nKeepMe=1\n");
  const std::string bytes = ReadText(Ini());
  CLog log(dir_.File("quorvel.log").c_str());

  // The program goes on with what was read.
  QUORVEL_PROPERTY p = Read();
  EXPECT_EQ(p.SkinName, "Mine");
  EXPECT_EQ(p.Quorvel_DeleteDays, 3);
  // A changed setting, the options dialog's defaults, and a record that opens the file anew.
  p.SkinName = "Other";
  EXPECT_FALSE(WriteConfiguration(p, &log));
  ApplyDefaultAction(p);
  EXPECT_FALSE(WriteConfiguration(p, &log));
  QUORVEL_PROPERTY reopened = p;
  // Without an IniFile, WriteConfiguration opens the file itself, and it must still refuse.
  reopened.IniFile.reset();
  EXPECT_FALSE(WriteConfiguration(reopened, &log));

  // Compared as a whole, not printed: the file is megabytes long.
  EXPECT_TRUE(ReadText(Ini()) == bytes);
  EXPECT_FALSE(std::filesystem::exists(Ini() + ".new"));
  const std::string line =
      "Configuration: Quorvel.ini was not read completely (larger than 4 MiB), it is not saved.\n";
  // One identical line for each of the three refused writes.
  EXPECT_EQ(LogMessages(dir_.File("quorvel.log")), std::vector<std::string>(3, line));
}

// Without the game no folder is made up from it: the replays, sort and last folders are unset,
// and the file keeps "AUTO" for the replays folder and gains no folder.
TEST_F(ConfigurationTest, WithoutTheGameTheKeyIsCreatedAndTheFoldersAreUnset) {
  // No InstallGame here, so the key is missing: WarcraftFolder is empty, not the "NULL" an
  // unreadable registry gives, and no derived folder is set.
  QUORVEL_PROPERTY p = Read();
  EXPECT_EQ(p.WarcraftFolder, "");
  EXPECT_EQ(p.ReplaysFolder, "");
  EXPECT_EQ(p.Last_Directory, "");
  EXPECT_EQ(p.Sort_Directory, "");
  EXPECT_EQ(p.My_Folder, "NULL");
  // The read made the key.
  EXPECT_NE(ReadText(dir_.File("registry.ini")).find("Warcraft III"), std::string::npos);
  ASSERT_TRUE(WriteConfiguration(p));
  const std::string written = ReadText(Ini());
  EXPECT_NE(written.find("\nReplaysFolder=AUTO\n"), std::string::npos) << written;
  EXPECT_NE(written.find("\nSort_Directory=\n"), std::string::npos) << written;
  EXPECT_NE(written.find("\nMy_Folder=NULL\n"), std::string::npos) << written;
  EXPECT_EQ(written.find("/replay"), std::string::npos) << written;
}

// The registry path runs through Quorvel.ini as if it were a folder; since WriteIni makes that a
// file, the registry cannot be opened. This guard overrides the fixture's registry_ for this test
// only.
TEST_F(ConfigurationTest, ARegistryThatCannotBeOpenedGivesNull) {
  const ScopedEnv unusable("QUORVEL_REGISTRY",
                           dir_.File("program/Quorvel.ini/x/registry.ini").c_str());
  WriteIni("[Quorvel]\n");
  EXPECT_EQ(Read().WarcraftFolder, "NULL");
  EXPECT_EQ(Read().ReplaysFolder, "");
}

// A game folder the registry names that is not there makes up no replays folder either.
TEST_F(ConfigurationTest, AGameFolderThatIsGoneMakesNoReplaysFolder) {
  // InstallPath names a folder that is never created.
  ASSERT_TRUE(platform::RegistryStore().WriteString(platform::RegistryRoot::CurrentUser, kGameKey,
                                                    "InstallPath", dir_.File("gone")));
  EXPECT_EQ(Read().ReplaysFolder, "");
}

}  // namespace
