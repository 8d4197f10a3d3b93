// Pipes, folders, sockets and devices where a data file is expected: every reader and writer of
// data files refuses them as files that cannot be read, and none waits on them. A pipe without a
// writer holds an ordinary open forever, so a reader that opened it the ordinary way would stall
// its test until ctest's time limit for this program ends it.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gamedata/log.h"
#include "gamedata/mpq_binding.h"
#include "gamedata/mpq_data_reader.h"
#include "platform/file_open.h"
#include "platform/registry.h"
#include "replay_parser.h"
#include "services/standalone_reader.h"
#include "settings/ini_file.h"
#include "support/special_files.h"
#include "support/temp_dir.h"

namespace {

using testsupport::IsStillSpecial;
using testsupport::MakeSpecialFiles;
using testsupport::SpecialFile;
using testsupport::TempDir;

TEST(SpecialFiles, ThePlatformOpenerRefusesThemAsUnreadable) {
  TempDir dir;
  for (const SpecialFile& special : MakeSpecialFiles(dir.path(), "data.bin")) {
    SCOPED_TRACE(special.label);
    platform::OpenFile file;
    errno = 0;
    EXPECT_EQ(platform::OpenForReading(special.path, file), platform::OpenStatus::NotRegular);
    EXPECT_EQ(errno, EACCES);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(platform::CheckReadableFile(special.path), platform::OpenStatus::NotRegular);
    std::string text = "stale";
    EXPECT_EQ(platform::ReadFileBounded(special.path, 1024, text), platform::FileRead::Failed);
    EXPECT_EQ(text, "");
    for (const platform::WriteMode mode :
         {platform::WriteMode::Append, platform::WriteMode::Truncate}) {
      EXPECT_EQ(platform::OpenForWriting(special.path, mode, file),
                platform::OpenStatus::NotRegular);
      EXPECT_FALSE(file.IsOpen());
    }
    EXPECT_TRUE(IsStillSpecial(special.path));
  }
}

TEST(SpecialFiles, TheParserRefusesThemAsItRefusesAnUnreadableFile) {
  TempDir dir;
  for (const SpecialFile& special : MakeSpecialFiles(dir.path(), "game.w3g")) {
    SCOPED_TRACE(special.label);
    const std::string logPath = dir.File("parse.log");
    CLog log(logPath.c_str());
    vantrel::ReplayParser parser;
    GeneralInfo info{};
    ParserData request{};
    request.GeneralInfo = &info;
    request.LogObject = &log;
    for (const uint8_t mode : {VANTREL_PARSE_FULL, VANTREL_PARSE_GAME_START}) {
      request.ParseMode = mode;
      EXPECT_FALSE(parser.ParseReplay(&request, special.path.c_str()));
      ASSERT_NE(info.ErrorText, nullptr);
      EXPECT_STREQ(info.ErrorText, "Cannot open file.");
    }
    const std::vector<std::string> messages = testsupport::LogMessages(logPath);
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Library: ERROR: Cannot open file.\n"),
              messages.end());
  }
}

TEST(SpecialFiles, TheStandaloneReaderReportsThemAsUnreadable) {
  // What an open refused for want of permission reports.
  const std::string unreadable = std::string("open: ") + std::strerror(EACCES) + "\n";
  TempDir dir;
  for (const SpecialFile& special : MakeSpecialFiles(dir.path(), "game.w3g")) {
    SCOPED_TRACE(special.label);
    for (const bool keepPartial : {false, true}) {
      const StandaloneReadResult read = ReadReplayFile(special.path, keepPartial, true);
      EXPECT_EQ(read.replay, nullptr);
      EXPECT_EQ(read.report, unreadable);
    }
  }
}

TEST(SpecialFiles, TheRegistryStoreNeitherReadsNorReplacesThem) {
  TempDir dir;
  for (const SpecialFile& special : MakeSpecialFiles(dir.path(), "registry.ini")) {
    SCOPED_TRACE(special.label);
    const platform::RegistryStore store(special.path);
    const char* key = "Software\\Blizzard Entertainment\\Warcraft III";
    EXPECT_EQ(store.ReadString(platform::RegistryRoot::CurrentUser, key, "InstallPath"),
              std::nullopt);
    EXPECT_FALSE(
        store.WriteString(platform::RegistryRoot::CurrentUser, key, "InstallPath", "/games/"));
    EXPECT_TRUE(IsStillSpecial(special.path));
  }
}

TEST(SpecialFiles, TheConfigurationReadsThemAsEmpty) {
  TempDir dir;
  for (const SpecialFile& special : MakeSpecialFiles(dir.path(), "Quorvel.ini")) {
    SCOPED_TRACE(special.label);
    const IniFile ini(special.path);
    EXPECT_EQ(ini.Read("Quorvel", "SkinName"), std::nullopt);
  }
}

TEST(SpecialFiles, TheLogWritesNothingIntoThem) {
  TempDir dir;
  for (const SpecialFile& special : MakeSpecialFiles(dir.path(), "quorvel.log")) {
    SCOPED_TRACE(special.label);
    // A pipe with a reader takes what is written to it: the log must not be what writes.
    const bool pipe = special.label.find("pipe") != std::string::npos;
    const int reader = pipe ? ::open(special.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    EXPECT_EQ(pipe, reader >= 0);
    {
      CLog log(special.path.c_str());
      EXPECT_TRUE(log.Write("Library: start parsing.\n"));
    }
    if (reader >= 0) {
      char byte = 0;
      EXPECT_LE(::read(reader, &byte, 1), 0) << "the log wrote into " << special.path;
      ::close(reader);
    }
    EXPECT_TRUE(IsStillSpecial(special.path));
  }
}

TEST(SpecialFiles, AStandardArchiveThatIsOneIsLoggedAsNotOpened) {
  TempDir dir;
  const std::string logPath = dir.File("reader.log");
  CLog log(logPath.c_str());
  // Each folder holds the special war3.mpq and nothing else: a game folder whose base archive
  // is special, beside a game folder where war3.mpq is missing.
  std::vector<SpecialFile> folders = MakeSpecialFiles(dir.path(), "war3.mpq", false);
  const std::string missing = dir.File("no-archives");
  std::filesystem::create_directories(missing);
  folders.push_back({"missing", missing + "/war3.mpq", missing});
  for (const SpecialFile& special : folders) {
    SCOPED_TRACE(special.label);
    TMPQDataReader reader(DataReaderInfo{special.folder.c_str(), nullptr, &log});
    ASSERT_TRUE(MpqLibraryBound()) << "StormLib (" << kMpqLibraryName << ") is not installed";
    reader.OpenStandardArchives();
    EXPECT_EQ(reader.BaseArchive, nullptr);
    const std::vector<std::string> messages = testsupport::LogMessages(logPath);
    const std::string refused = "Cant open " + special.path + "(SFileOpenArchive failed).\n";
    EXPECT_NE(std::find(messages.begin(), messages.end(), refused), messages.end()) << refused;
    EXPECT_TRUE(special.label == "missing" || IsStillSpecial(special.path));
  }
}

}  // namespace
