// Where every file of the program lives: the portable program folder, or an installed prefix
// with the user's files in the XDG folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/program_locations.h"
#include "support/temp_dir.h"

namespace {

using platform::ProgramLocations;
using platform::ProgramMode;
using platform::XdgBase;
using testsupport::TempDir;

namespace fs = std::filesystem;

// An environment of its own for one test.
struct Environment {
  // Maps a variable name to its value; a name absent from the map reads as unset.
  std::map<std::string, std::string> values;
  // The reader captures this Environment by pointer, so the Environment must outlive every
  // ProgramLocations or call that is handed the reader.
  platform::EnvironmentReader Reader() const {
    return [this](const char* name) -> const char* {
      const auto it = values.find(name);
      // The pointer returned refers to the string stored in the map, so it stays valid only as
      // long as that entry lives.
      return it == values.end() ? nullptr : it->second.c_str();
    };
  }
};

void WriteText(const std::string& path, const std::string& text) {
  // Creates every missing parent first, so a nested path such as usr/share/quorvel/Quorvel.ini can
  // be written in one call.
  fs::create_directories(fs::path(path).parent_path());
  // The temporary stream is flushed and closed at the end of this statement; binary mode writes
  // "\n" unchanged.
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // Reads the whole file byte for byte; a file that cannot be opened gives an empty string.
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// An installed tree below `dir`: <dir>/usr/bin is the program folder, the marker and the
// delivered first-start files in <dir>/usr/share/quorvel.
std::string MakeInstalledTree(const TempDir& dir) {
  // The trailing slash lets the file names below be appended directly.
  const std::string share = dir.File("usr/share/quorvel/");
  // Only the marker's presence counts: the tests show it turns the mode to Installed, and without
  // it the same tree stays Portable.
  WriteText(share + platform::kInstallMarkerFileName, "");
  WriteText(share + "Quorvel.ini", "[Quorvel]\nSkinName=GrayPlastic\n");
  WriteText(share + "quorvel.db3", "empty collection");
  WriteText(share + "qhint.qvh", "");
  fs::create_directories(dir.File("usr/bin"));
  return dir.File("usr/bin");
}

TEST(XdgBaseFolder, VariablesDefaultsAndRelativeValues) {
  const struct {
    XdgBase base;
    const char* variable;  // null: unset
    const char* home;      // null: unset
    const char* expected;
  } cases[] = {
      {XdgBase::Config, "/cfg", "/home/me", "/cfg"},
      {XdgBase::Config, "/cfg/", "/home/me", "/cfg"},
      {XdgBase::Config, nullptr, "/home/me", "/home/me/.config"},
      {XdgBase::Data, nullptr, "/home/me/", "/home/me/.local/share"},
      {XdgBase::Cache, nullptr, "/home/me", "/home/me/.cache"},
      {XdgBase::State, nullptr, "/home/me", "/home/me/.local/state"},
      {XdgBase::State, "/var/st", "/home/me", "/var/st"},
      // Relative and empty values are ignored, as the rules say; a relative home gives nothing.
      {XdgBase::Data, "data", "/home/me", "/home/me/.local/share"},
      {XdgBase::Cache, "", "/home/me", "/home/me/.cache"},
      {XdgBase::Config, "cfg", "me", ""},
      {XdgBase::Config, nullptr, nullptr, ""},
  };
  // Indexed with static_cast<int>(base), so this order must follow the enumerators' values, for
  // example XdgBase::Cache converting to 2.
  const char* variables[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                             "XDG_STATE_HOME"};
  for (const auto& c : cases) {
    // A fresh Environment for each row, so no variable from an earlier row is still set.
    Environment environment;
    if (c.variable != nullptr) {
      // For example, the rows expect "/cfg/" to lose its trailing slash and an unset variable to
      // fall back to HOME plus the default, "/home/me/.config".
      environment.values[variables[static_cast<int>(c.base)]] = c.variable;
    }
    if (c.home != nullptr) environment.values["HOME"] = c.home;
    // The message prints the variable and HOME, so a failing row can be identified.
    EXPECT_EQ(platform::XdgBaseFolder(c.base, environment.Reader()), c.expected)
        << variables[static_cast<int>(c.base)] << "=" << (c.variable ? c.variable : "(unset)")
        << " HOME=" << (c.home ? c.home : "(unset)");
  }
}

TEST(ProgramLocations, AFolderWithoutTheMarkerIsPortableAndKeepsEverythingBesideItself) {
  TempDir dir;
  // A share/quorvel beside it without the marker changes nothing.
  WriteText(dir.File("usr/share/quorvel/Quorvel.ini"), "");
  fs::create_directories(dir.File("usr/bin"));
  // XDG_CONFIG_HOME is set here, yet every expectation below ignores it, because portable mode
  // uses only the program folder.
  Environment environment{{{"HOME", "/home/me"}, {"XDG_CONFIG_HOME", "/cfg"}}};
  const ProgramLocations locations(dir.File("usr/bin"), environment.Reader());
  const std::string program = dir.File("usr/bin/");
  EXPECT_EQ(locations.mode(), ProgramMode::Portable);
  EXPECT_EQ(locations.dataFolder(), program);
  EXPECT_EQ(locations.userFolder(), program);
  EXPECT_EQ(locations.parserDataFolder(), program + "ParserData/");
  EXPECT_EQ(locations.parserLibrary(), program + "libvantrel.so");
  EXPECT_EQ(locations.userParserDataFolder(), "");
  for (const char* name :
       {"Quorvel.ini", "quorvel.db3", "qhint.qvh", "quorvel.log", "Fav.qvf", "ParserData/war3.mpq",
        "Skin/Tarnwick/NoMinimap.bmp", "debug_file.txt", "libvantrel.so", "ReplayInfo.txt"}) {
    EXPECT_EQ(locations.Path(name), program + name) << name;
  }
  // A portable program has no user folders to make, so preparing them reports no failure and
  // copies nothing into the program folder.
  EXPECT_TRUE(locations.UserFolders().empty());
  EXPECT_TRUE(platform::PrepareUserFiles(locations).empty());
  EXPECT_FALSE(fs::exists(program + "Quorvel.ini"));
}

TEST(ProgramLocations, TheMarkerMakesItInstalledWithTheUsersFilesInTheXdgFolders) {
  TempDir dir;
  const std::string bin = MakeInstalledTree(dir);
  // The relative XDG_STATE_HOME is dropped, which sends the log files to HOME/.local/state
  // instead.
  Environment environment{
      {{"HOME", "/home/me"}, {"XDG_CONFIG_HOME", "/x/cfg"}, {"XDG_STATE_HOME", "relative/state"}}};
  const ProgramLocations locations(bin, environment.Reader());
  // The prefix is the parent of the bin folder handed to ProgramLocations.
  const std::string prefix = dir.File("usr/");
  ASSERT_EQ(locations.mode(), ProgramMode::Installed);
  EXPECT_EQ(locations.dataFolder(), prefix + "share/quorvel/");
  EXPECT_EQ(locations.userFolder(), "/home/me/.local/share/quorvel/");
  EXPECT_EQ(locations.userParserDataFolder(), "/home/me/.local/share/quorvel/ParserData/");
  const struct {
    const char* name;
    std::string expected;
  } cases[] = {
      {"Quorvel.ini", "/x/cfg/quorvel/Quorvel.ini"},
      {"quorvel.db3", "/home/me/.local/share/quorvel/quorvel.db3"},
      {"Fav.qvf", "/home/me/.local/share/quorvel/Fav.qvf"},
      {"ReplayInfo.txt", "/home/me/.local/share/quorvel/ReplayInfo.txt"},
      {"qhint.qvh", "/home/me/.cache/quorvel/qhint.qvh"},
      // The relative XDG_STATE_HOME is ignored.
      {"quorvel.log", "/home/me/.local/state/quorvel/quorvel.log"},
      {"debug_file.txt", "/home/me/.local/state/quorvel/debug_file.txt"},
      {"StandartMaps.qvh", prefix + "share/quorvel/StandartMaps.qvh"},
      {"Skin/Tarnwick/NoMinimap.bmp", prefix + "share/quorvel/Skin/Tarnwick/NoMinimap.bmp"},
      {"help/en/Cont.htm", prefix + "share/quorvel/help/en/Cont.htm"},
      {"translations/quorvel_en.qm", prefix + "share/quorvel/translations/quorvel_en.qm"},
      {"templates", prefix + "share/quorvel/templates"},
      {"ParserData/war3.mpq", locations.parserDataFolder() + "war3.mpq"},
      {"ParserData/libostrak.so", locations.parserDataFolder() + "libostrak.so"},
      {"libvantrel.so", locations.parserLibrary()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(locations.Path(c.name), c.expected) << c.name;
  // The libraries lie below the prefix too, never in a user folder.
  EXPECT_EQ(locations.parserDataFolder().rfind(prefix, 0), 0u) << locations.parserDataFolder();
  EXPECT_EQ(locations.parserLibrary().rfind(prefix, 0), 0u) << locations.parserLibrary();
  // DeliveredPath names the shipped copy below the prefix, even for a file whose Path lies in the
  // XDG config folder.
  EXPECT_EQ(locations.DeliveredPath("Quorvel.ini"), prefix + "share/quorvel/Quorvel.ini");
}

TEST(ProgramLocations, WithoutAHomeTheUsersFilesHaveNoPlaceAndNothingIsWritten) {
  TempDir dir;
  const std::string bin = MakeInstalledTree(dir);
  // A relative HOME gives no XDG base folders at all, so every user path comes out empty.
  Environment environment{{{"HOME", "relative"}}};
  const ProgramLocations locations(bin, environment.Reader());
  ASSERT_TRUE(locations.installed());
  EXPECT_EQ(locations.userFolder(), "");
  EXPECT_EQ(locations.Path("Quorvel.ini"), "");
  EXPECT_EQ(locations.Path("quorvel.db3"), "");
  // With nowhere to put the user's files, PrepareUserFiles reports at least one failure.
  EXPECT_FALSE(platform::PrepareUserFiles(locations).empty());
}

// Members initialise in declaration order: dir_ must exist before MakeInstalledTree uses it, and
// environment_ before locations_ takes its reader.
class FirstStart : public testing::Test {
 protected:
  FirstStart()
      : bin_(MakeInstalledTree(dir_)),
        environment_{{{"HOME", dir_.File("home")}}},
        locations_(bin_, environment_.Reader()) {}

  TempDir dir_;
  std::string bin_;
  Environment environment_;
  ProgramLocations locations_;
};

TEST_F(FirstStart, CopiesTheDeliveredFilesAndMakesEveryFolder) {
  EXPECT_TRUE(platform::PrepareUserFiles(locations_).empty());
  EXPECT_EQ(ReadText(dir_.File("home/.config/quorvel/Quorvel.ini")),
            "[Quorvel]\nSkinName=GrayPlastic\n");
  EXPECT_EQ(ReadText(dir_.File("home/.local/share/quorvel/quorvel.db3")), "empty collection");
  EXPECT_TRUE(fs::is_regular_file(dir_.File("home/.cache/quorvel/qhint.qvh")));
  // The state folder is made even though no delivered file is copied into it.
  EXPECT_TRUE(fs::is_directory(dir_.File("home/.local/state/quorvel")));
}

TEST_F(FirstStart, NeverReplacesAUsersFile) {
  WriteText(dir_.File("home/.config/quorvel/Quorvel.ini"), "[Quorvel]\nSkinName=Mine\n");
  WriteText(dir_.File("home/.local/share/quorvel/quorvel.db3"), "my collection");
  EXPECT_TRUE(platform::PrepareUserFiles(locations_).empty());
  // A second run also reports nothing and changes nothing, so preparing the files can be repeated
  // at every start.
  EXPECT_TRUE(platform::PrepareUserFiles(locations_).empty());
  EXPECT_EQ(ReadText(dir_.File("home/.config/quorvel/Quorvel.ini")), "[Quorvel]\nSkinName=Mine\n");
  EXPECT_EQ(ReadText(dir_.File("home/.local/share/quorvel/quorvel.db3")), "my collection");
  // A link where the collection belongs is the user's too: it is not replaced.
  fs::remove(dir_.File("home/.cache/quorvel/qhint.qvh"));
  // The link points nowhere, so the file it names does not exist, and PrepareUserFiles must still
  // leave the link in place.
  fs::create_symlink("/nonexistent/qhint.qvh", dir_.File("home/.cache/quorvel/qhint.qvh"));
  platform::PrepareUserFiles(locations_);
  EXPECT_TRUE(fs::is_symlink(dir_.File("home/.cache/quorvel/qhint.qvh")));
}

TEST_F(FirstStart, AFolderThatCannotBeMadeIsReportedAndNothingGoesBelowThePrefix) {
  // A file where the configuration folder should be: no one, not even root, makes a folder in it.
  WriteText(dir_.File("home/.config"), "a file");
  const std::vector<std::string> failed = platform::PrepareUserFiles(locations_);
  ASSERT_FALSE(failed.empty());
  // Only the configuration folder fails, reported with its trailing slash.
  EXPECT_EQ(failed, std::vector<std::string>{dir_.File("home/.config/quorvel/")});
  // The other folders are made and filled all the same.
  EXPECT_EQ(ReadText(dir_.File("home/.local/share/quorvel/quorvel.db3")), "empty collection");
  // The delivered settings are read where the user's cannot be had.
  EXPECT_EQ(locations_.ReadPath("Quorvel.ini"), dir_.File("usr/share/quorvel/Quorvel.ini"));
  // The collection was copied, so ReadPath gives the user's copy; only a missing user file falls
  // back to the delivered one.
  EXPECT_EQ(locations_.ReadPath("quorvel.db3"), dir_.File("home/.local/share/quorvel/quorvel.db3"));
  std::vector<std::string> delivered;
  // Walks the whole tree below usr to show that nothing was written below the prefix in place of
  // the missing folder.
  for (const auto& entry : fs::recursive_directory_iterator(dir_.File("usr")))
    delivered.push_back(entry.path().string());
  EXPECT_EQ(delivered.size(), 7u);  // bin, share, share/quorvel and its four files
}

TEST_F(FirstStart, AnUnwritableFileIsReported) {
  // Root ignores the mode bits, so the read-only file could not fail there.
  if (geteuid() == 0) GTEST_SKIP() << "root writes every file";
  // The first run creates the settings file, so the second run meets a file that already exists.
  ASSERT_TRUE(platform::PrepareUserFiles(locations_).empty());
  const std::string ini = dir_.File("home/.config/quorvel/Quorvel.ini");
  chmod(ini.c_str(), 0444);
  const std::vector<std::string> failed = platform::PrepareUserFiles(locations_);
  // The read-only settings file is reported by its full path, although it was created without
  // error, so a file that cannot be written counts as a failure.
  EXPECT_EQ(failed, std::vector<std::string>{ini});
}

}  // namespace
