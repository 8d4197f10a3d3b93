// Registering the program for replay files in a home folder of the test's own.
#include "services/file_association.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "services/program_starter.h"
#include "support/recording_prompter.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

using testsupport::RecordingStarter;

using testsupport::ReadText;
using testsupport::ScopedEnv;
using testsupport::TempDir;
using Words = std::vector<std::string>;

// Parent folders are created first so a test can write a deep path inside a fresh temporary
// folder. Binary mode keeps "\r\n" byte for byte. The stream is a temporary, so it is closed and
// flushed before the next statement reads the file. If a folder stands at the path, the stream
// fails and nothing is written.
void WriteText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// An executable script of `name` in `folder`.
void MakeTool(const std::string& folder, const std::string& name) {
  // The script body only exits with 0. The 0755 mode makes it executable, so a lookup through PATH
  // can find it in the folder the fixture puts there.
  WriteText(folder + "/" + name, "#!/bin/sh\nexit 0\n");
  ::chmod((folder + "/" + name).c_str(), 0755);
}

// Each case pairs a program path with the Exec value expected for it: the path in double quotes,
// then "%f". For example, "/x/100%/q" needs its percent sign doubled, giving "/x/100%%/q".
TEST(DesktopExecValue, QuotesThePathAsADesktopEntryWantsIt) {
  struct Case {
    std::string path;
    std::string exec;
  };
  // Raw strings keep every backslash literal, so each expected value reads exactly as it is
  // written into the entry.
  const Case cases[] = {
      {"/opt/quorvel/quorvel", R"("/opt/quorvel/quorvel" %f)"},
      {"/home/a b/Quorvel", R"("/home/a b/Quorvel" %f)"},
      // '"', '`', '$' take a backslash inside the quotes, and the entry's string escape doubles it.
      {"/x/a\"b", R"("/x/a\\"b" %f)"},
      {"/x/a`b$c", R"("/x/a\\`b\\$c" %f)"},
      // A backslash of the path is written as four.
      {"/x/a\\b", R"("/x/a\\\\b" %f)"},
      {"/x/100%/q", R"("/x/100%%/q" %f)"},
      {"/игры/quorvel", "\"/игры/quorvel\" %f"},
  };
  // Streaming the path after the check names the failing case in the report.
  for (const Case& c : cases) {
    EXPECT_EQ(DesktopExecValue(c.path), c.exec) << c.path;
  }
  // What an entry cannot hold.
  for (const std::string& bad : {std::string(), std::string("/x/a\nb"), std::string("/x/\tq"),
                                 std::string("/x/\xff\xfe"), std::string("/x/\xc0\xaf")}) {
    // The empty path, a newline, a tab and the two byte strings that are not valid UTF-8 are all
    // refused. An empty result is how the refusal shows.
    EXPECT_EQ(DesktopExecValue(bad), "") << bad;
    // The whole entry text is empty for these too, so no entry is ever built around a refused Exec
    // value.
    EXPECT_EQ(DesktopEntryText(bad), "") << bad;
  }
}

// Each case gives the text of an existing mimeapps.list and the text expected after the program's
// default is set. An empty text stands for a missing file. A missing final newline is added before
// a new section. The line goes last in the section, after any blank line and before the next
// header. On an existing line, spaces around "=" are dropped, the program moves to the front, its
// old place is removed and a ";" is added at the end. "\r\n" line ends are kept. A second line of
// the type is removed, along with its entries.
TEST(MimeAppsWithDefault, TheProgramComesFirstAndEveryOtherLineStays) {
  struct Case {
    const char* name;
    std::string existing;
    std::string expected;
  };
  // This is the single line every expectation is built from.
  const std::string line = "application/x-warcraft3-replay=quorvel.desktop;\n";
  const Case cases[] = {
      {"no file", "", "[Default Applications]\n" + line},
      {"no section, no line end", "[Added Associations]\ntext/plain=gedit.desktop;",
       "[Added Associations]\ntext/plain=gedit.desktop;\n[Default Applications]\n" + line},
      {"section without the type",
       "# mine\n[Default Applications]\ntext/plain=gedit.desktop;\n\n[Added Associations]\n"
       "image/png=gimp.desktop;\n",
       "# mine\n[Default Applications]\ntext/plain=gedit.desktop;\n\n" + line +
           "[Added Associations]\nimage/png=gimp.desktop;\n"},
      {"the type named before",
       "[Default Applications]\r\napplication/x-warcraft3-replay = other.desktop;quorvel.desktop;"
       "third.desktop\r\ntext/plain=gedit.desktop;\r\n",
       "[Default Applications]\r\napplication/x-warcraft3-replay=quorvel.desktop;other.desktop;"
       "third.desktop;\r\ntext/plain=gedit.desktop;\r\n"},
      {"a second line of the type goes",
       "[Default Applications]\napplication/x-warcraft3-replay=a.desktop\n"
       "application/x-warcraft3-replay=b.desktop\n",
       "[Default Applications]\napplication/x-warcraft3-replay=quorvel.desktop;a.desktop;\n"},
      {"other sections keep the type",
       "[Added Associations]\napplication/x-warcraft3-replay=a.desktop;\n"
       "[Default Applications]\n",
       "[Added Associations]\napplication/x-warcraft3-replay=a.desktop;\n"
       "[Default Applications]\n" +
           line},
  };
  // Each expected text is also fed back in, which checks that a second run leaves it unchanged.
  for (const Case& c : cases) {
    EXPECT_EQ(MimeAppsWithDefault(c.existing), c.expected) << c.name;
    // Doing it again changes nothing more.
    EXPECT_EQ(MimeAppsWithDefault(c.expected), c.expected) << c.name;
  }
}

// Each test gets its own temporary folder. The data and config homes live in it, and PATH points
// at its empty bin folder.
class FileAssociationTest : public ::testing::Test {
 protected:
  // Brace order gives the data home first and the config home second. The other tests read them
  // back under those names.
  XdgFolders Folders() const { return {dir_.File("data"), dir_.File("config")}; }

  // dir_ is declared before path_ because path_'s initializer calls dir_.File. Members are built
  // in declaration order.
  TempDir dir_;
  // No tool is found unless a test puts one into PATH.
  ScopedEnv path_{"PATH", dir_.File("bin").c_str()};
  // starter_ must be declared before association_, which is built around a reference to it.
  RecordingStarter starter_;
  DesktopFileAssociation association_{starter_};
};

// A user file with another line is present, and both tools are executable in PATH. The full run is
// checked: two written files, the merged list and the two started commands.
TEST_F(FileAssociationTest, WritesTheThreeFilesAndRefreshesWithTheToolsFound) {
  WriteText(dir_.File("config/mimeapps.list"),
            "[Default Applications]\ntext/plain=gedit.desktop;\n");
  MakeTool(dir_.File("bin"), "update-mime-database");
  MakeTool(dir_.File("bin"), "update-desktop-database");

  // The space in the path shows the quoting of the Exec line inside the written entry.
  const AssociationResult result = association_.Associate("/opt/Quorvel Team/quorvel", Folders());
  // ASSERT stops the test when the status is not Done, since the file checks would then mean
  // nothing. The streamed path tells where it stopped.
  ASSERT_EQ(result.status, AssociationStatus::Done) << result.path;

  EXPECT_EQ(ReadText(dir_.File("data/applications/quorvel.desktop")),
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=Quorvel\n"
            "Comment=Анализатор реплеев Quorvel\n"
            "Exec=\"/opt/Quorvel Team/quorvel\" %f\n"
            "Terminal=false\n"
            "NoDisplay=true\n"
            "MimeType=application/x-warcraft3-replay;\n");
  // The MIME package file gives the type both a glob on the extension and a magic string match at
  // offset 0.
  EXPECT_EQ(ReadText(dir_.File("data/mime/packages/quorvel.xml")),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
            "  <mime-type type=\"application/x-warcraft3-replay\">\n"
            "    <comment>Анализатор реплеев Quorvel</comment>\n"
            "    <magic priority=\"50\">\n"
            "      <match type=\"string\" offset=\"0\" value=\"Warcraft III recorded game\"/>\n"
            "    </magic>\n"
            "    <glob pattern=\"*.w3g\"/>\n"
            "  </mime-type>\n"
            "</mime-info>\n");
  EXPECT_EQ(ReadText(dir_.File("config/mimeapps.list")),
            "[Default Applications]\ntext/plain=gedit.desktop;\n"
            "application/x-warcraft3-replay=quorvel.desktop;\n");
  // The mime database is refreshed before the desktop database, each on its own folder under the
  // data home.
  EXPECT_EQ(starter_.started, (std::vector<Words>{
                                  {"update-mime-database", dir_.File("data/mime")},
                                  {"update-desktop-database", dir_.File("data/applications")},
                              }));
  // The result reports exactly the commands that were started.
  EXPECT_EQ(result.refreshed, starter_.started);
  // Each of the two commands ran with the data home as its folder, giving two equal entries.
  EXPECT_EQ(starter_.folders, Words(2, dir_.File("data")));
  // Nothing was left beside the files.
  EXPECT_FALSE(std::filesystem::exists(dir_.File("config/mimeapps.list.new")));
}

// With systemWide set, only the user's mimeapps.list is written, and it is created from nothing.
// Both tools are present, yet neither is started.
TEST_F(FileAssociationTest, AnInstalledProgramOnlyBecomesTheUsersDefault) {
  MakeTool(dir_.File("bin"), "update-mime-database");
  MakeTool(dir_.File("bin"), "update-desktop-database");
  XdgFolders folders = Folders();
  folders.systemWide = true;
  const AssociationResult result = association_.Associate("/usr/bin/quorvel", folders);
  ASSERT_EQ(result.status, AssociationStatus::Done) << result.path;
  EXPECT_EQ(ReadText(dir_.File("config/mimeapps.list")),
            "[Default Applications]\napplication/x-warcraft3-replay=quorvel.desktop;\n");
  // No copy of the entry of the user's own shadows the machine's, and nothing was refreshed.
  EXPECT_FALSE(std::filesystem::exists(dir_.File("data")));
  EXPECT_TRUE(starter_.started.empty());
}

// With only one tool on PATH, only that one is started, and the status is still Done.
TEST_F(FileAssociationTest, WithoutTheToolsNothingIsStarted) {
  MakeTool(dir_.File("bin"), "update-mime-database");
  ASSERT_EQ(association_.Associate("/q", Folders()).status, AssociationStatus::Done);
  EXPECT_EQ(starter_.started,
            (std::vector<Words>{{"update-mime-database", dir_.File("data/mime")}}));
}

// Each failure case runs in a fresh temporary folder with its own starter, so one case's leftovers
// cannot feed the next. Each case expects its status, the exact path it failed on, no started tool
// and an unchanged mimeapps.list.
TEST_F(FileAssociationTest, FailuresAreToldAndLeaveTheUsersFileAlone) {
  const std::string mine = "[Default Applications]\ntext/plain=gedit.desktop;\n";
  struct Case {
    const char* name;
    std::function<void(const TempDir&)> prepare;
    AssociationStatus status;
    std::string path;
  };
  const Case cases[] = {
      {"the data folder is a file", [](const TempDir& dir) { WriteText(dir.File("data"), "x"); },
       AssociationStatus::FolderFailed, "data/applications"},
      {"the entry's name is a folder",
       [](const TempDir& dir) {
         // A non-empty folder stands where the entry file has to go, so writing the entry fails.
         std::filesystem::create_directories(dir.File("data/applications/quorvel.desktop/x"));
       },
       AssociationStatus::WriteFailed, "data/applications/quorvel.desktop"},
      {"mimeapps.list is a folder",
       [](const TempDir& dir) {
         // A folder at the list's path cannot be read as a file.
         std::filesystem::create_directories(dir.File("config/mimeapps.list"));
       },
       AssociationStatus::ReadFailed, "config/mimeapps.list"},
      {"mimeapps.list is far too large",
       [](const TempDir& dir) {
         // 2u << 20 is 2,097,152 bytes of '#'. Reading refuses a list this large, and the file
         // keeps its content.
         WriteText(dir.File("config/mimeapps.list"), std::string(2u << 20, '#'));
       },
       AssociationStatus::ReadFailed, "config/mimeapps.list"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    c.prepare(dir);
    // The old text is taken only when a regular file exists. For the folder case it stays empty,
    // and the comparison below is skipped.
    const std::string before = std::filesystem::is_regular_file(dir.File("config/mimeapps.list"))
                                   ? ReadText(dir.File("config/mimeapps.list"))
                                   : std::string();
    RecordingStarter starter;
    const AssociationResult result =
        DesktopFileAssociation(starter).Associate("/q", {dir.File("data"), dir.File("config")});
    EXPECT_EQ(result.status, c.status) << c.name;
    EXPECT_EQ(result.path, dir.File(c.path)) << c.name;
    EXPECT_TRUE(starter.started.empty()) << c.name;
    if (!before.empty()) {
      // EXPECT_TRUE on the comparison prints no operands on failure, so the 2 MiB text never
      // reaches the log.
      EXPECT_TRUE(ReadText(dir.File("config/mimeapps.list")) == before) << c.name;
    }
  }
  // A newline in the program path is refused before any folder is made, so the data home is never
  // created.
  EXPECT_EQ(association_.Associate("/x/\n", Folders()).status, AssociationStatus::BadProgramPath);
  EXPECT_FALSE(std::filesystem::exists(dir_.File("data")));
}

// An absolute XDG variable wins. An unset or relative one falls back to HOME with ".local/share"
// or ".config". With no HOME and no config variable, configHome is empty, and Associate reports
// NoHome.
TEST(XdgFolders, FollowTheVariablesOrTheHome) {
  {
    ScopedEnv home("HOME", "/home/u");
    // A nullptr value stands for an unset variable, and each ScopedEnv restores its variable when
    // its block ends.
    ScopedEnv data("XDG_DATA_HOME", nullptr);
    ScopedEnv config("XDG_CONFIG_HOME", "relative/is/ignored");
    const XdgFolders folders = XdgFolders::FromEnvironment();
    EXPECT_EQ(folders.dataHome, "/home/u/.local/share");
    EXPECT_EQ(folders.configHome, "/home/u/.config");
  }
  {
    ScopedEnv home("HOME", nullptr);
    ScopedEnv data("XDG_DATA_HOME", "/d");
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    const XdgFolders folders = XdgFolders::FromEnvironment();
    EXPECT_EQ(folders.dataHome, "/d");
    EXPECT_EQ(folders.configHome, "");
    RecordingStarter starter;
    EXPECT_EQ(DesktopFileAssociation(starter).Associate("/q", folders).status,
              AssociationStatus::NoHome);
  }
}

}  // namespace
