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
#include "services/favourites_list.h"
#include "services/standalone_reader.h"
#include "settings/ini_file.h"
#include "support/nonregular_files.h"
#include "support/temp_dir.h"

namespace {

using testsupport::IsStillNonRegular;
using testsupport::MakeNonRegularFiles;
using testsupport::NonRegularFile;
using testsupport::TempDir;

// Each odd entry is put through every platform entry point: checked opening, the readability
// check, bounded reading and both write modes. Every one must refuse with NotRegular or Failed,
// and the entry must still be the same kind of entry afterwards.
TEST(NonRegularFiles, ThePlatformOpenerRefusesThemAsUnreadable) {
  TempDir dir;
  for (const NonRegularFile& odd : MakeNonRegularFiles(dir.path(), "data.bin")) {
    SCOPED_TRACE(odd.label);
    platform::OpenFile file;
    // errno is cleared first, so the EACCES checked next can only come from OpenForReading and not
    // from an earlier call.
    errno = 0;
    EXPECT_EQ(platform::OpenForReading(odd.path, file), platform::OpenStatus::NotRegular);
    // The refusal carries the same errno as a denied permission, so callers report these entries
    // the way they report a file they may not read.
    EXPECT_EQ(errno, EACCES);
    // The refused open must leave the OpenFile closed; the same object is reused for the write
    // attempts below.
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(platform::CheckReadableFile(odd.path), platform::OpenStatus::NotRegular);
    // The text starts non-empty, so the check after the call proves that a failed ReadFileBounded
    // clears its output instead of leaving what was there.
    std::string text = "stale";
    EXPECT_EQ(platform::ReadFileBounded(odd.path, 1024, text), platform::FileRead::Failed);
    EXPECT_EQ(text, "");
    for (const platform::WriteMode mode :
         {platform::WriteMode::Append, platform::WriteMode::Truncate}) {
      // Append and Truncate must both refuse; the OpenFile must be closed after each of them.
      EXPECT_EQ(platform::OpenForWriting(odd.path, mode, file), platform::OpenStatus::NotRegular);
      EXPECT_FALSE(file.IsOpen());
    }
    // A write mode that created or replaced the file would have turned the entry into a regular
    // file; this check rules that out after all six attempts.
    EXPECT_TRUE(IsStillNonRegular(odd.path));
  }
}

// Both parse modes must fail with the very error text a missing file gives, and the log must hold
// the same error line.
TEST(NonRegularFiles, TheParserRefusesThemAsItRefusesAnUnreadableFile) {
  TempDir dir;
  for (const NonRegularFile& odd : MakeNonRegularFiles(dir.path(), "game.w3g")) {
    SCOPED_TRACE(odd.label);
    const std::string logPath = dir.File("parse.log");
    CLog log(logPath.c_str());
    vantrel::ReplayParser parser;
    GeneralInfo info{};
    ParserData request{};
    request.GeneralInfo = &info;
    request.LogObject = &log;
    for (const uint8_t mode : {VANTREL_PARSE_FULL, VANTREL_PARSE_GAME_START}) {
      request.ParseMode = mode;
      EXPECT_FALSE(parser.ParseReplay(&request, odd.path.c_str()));
      // ASSERT rather than EXPECT, so the string comparison below never reads a null pointer.
      ASSERT_NE(info.ErrorText, nullptr);
      EXPECT_STREQ(info.ErrorText, "Cannot open file.");
    }
    // The log is read back from disk, and find needs the exact line, trailing newline included.
    const std::vector<std::string> messages = testsupport::LogMessages(logPath);
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Library: ERROR: Cannot open file.\n"),
              messages.end());
  }
}

TEST(NonRegularFiles, TheStandaloneReaderReportsThemAsUnreadable) {
  // What an open refused for want of permission reports.
  const std::string unreadable = std::string("open: ") + std::strerror(EACCES) + "\n";
  TempDir dir;
  for (const NonRegularFile& odd : MakeNonRegularFiles(dir.path(), "game.w3g")) {
    SCOPED_TRACE(odd.label);
    // Both values of keepPartial must end with no replay and the same report; neither value may
    // return part of a replay read from the odd entry.
    for (const bool keepPartial : {false, true}) {
      const StandaloneReadResult read = ReadReplayFile(odd.path, keepPartial, true);
      EXPECT_EQ(read.replay, nullptr);
      EXPECT_EQ(read.report, unreadable);
    }
    // The header-only read takes the same refusal as the full read.
    const StandaloneReadResult header = ReadReplayHeader(odd.path);
    EXPECT_EQ(header.replay, nullptr);
    EXPECT_EQ(header.report, unreadable);
  }
}

// Reading gives no value and writing reports failure, and the entry is still non-regular
// afterwards, so a refused write has not replaced it with a new store file.
TEST(NonRegularFiles, TheRegistryStoreNeitherReadsNorReplacesThem) {
  TempDir dir;
  for (const NonRegularFile& odd : MakeNonRegularFiles(dir.path(), "registry.ini")) {
    SCOPED_TRACE(odd.label);
    const platform::RegistryStore store(odd.path);
    const char* key = "Software\\Blizzard Entertainment\\Warcraft III";
    EXPECT_EQ(store.ReadString(platform::RegistryRoot::CurrentUser, key, "InstallPath"),
              std::nullopt);
    EXPECT_FALSE(
        store.WriteString(platform::RegistryRoot::CurrentUser, key, "InstallPath", "/games/"));
    EXPECT_TRUE(IsStillNonRegular(odd.path));
  }
}

TEST(NonRegularFiles, FavouritesListsNeitherReadNorReplaceThem) {
  TempDir dir;
  for (const NonRegularFile& odd : MakeNonRegularFiles(dir.path(), "Fav.qvf")) {
    SCOPED_TRACE(odd.label);
    FavouritesList list;
    // The list holds one entry before Load, so the size check after the failed load proves that a
    // failure leaves the list as it was.
    list.Add("kept.w3g", "/r/");
    EXPECT_EQ(list.Load(odd.path), FavouritesLoad::Failed);
    EXPECT_EQ(list.size(), 1u);
    // Save must refuse too; saving over the entry would replace the pipe, folder, socket or
    // device.
    EXPECT_FALSE(list.Save(odd.path));
    EXPECT_TRUE(IsStillNonRegular(odd.path));
  }
}

// An unreadable configuration file is not an error here: the IniFile is still built, and every key
// reads as absent.
TEST(NonRegularFiles, TheConfigurationReadsThemAsEmpty) {
  TempDir dir;
  for (const NonRegularFile& odd : MakeNonRegularFiles(dir.path(), "Quorvel.ini")) {
    SCOPED_TRACE(odd.label);
    const IniFile ini(odd.path);
    EXPECT_EQ(ini.Read("Quorvel", "SkinName"), std::nullopt);
  }
}

TEST(NonRegularFiles, TheLogWritesNothingIntoThem) {
  TempDir dir;
  for (const NonRegularFile& odd : MakeNonRegularFiles(dir.path(), "quorvel.log")) {
    SCOPED_TRACE(odd.label);
    // A pipe with a reader takes what is written to it: the log must not be what writes.
    const bool pipe = odd.label.find("pipe") != std::string::npos;
    // O_NONBLOCK lets the read end of a FIFO open even with no writer; a blocking open would wait
    // forever. With this reader in place, a write-only open of the pipe would succeed, so the log
    // must refuse on its own.
    const int reader = pipe ? ::open(odd.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    // Only pipes get a reader. For every other kind reader stays -1, so this check ties a
    // successful open to the entry being a pipe.
    EXPECT_EQ(pipe, reader >= 0);
    {
      // The inner scope destroys the log before the pipe is read, so the read happens only after
      // the log is gone.
      CLog log(odd.path.c_str());
      // Write still reports success; a log that cannot reach its file does not fail the code that
      // writes to it.
      EXPECT_TRUE(log.Write("Library: start parsing.\n"));
    }
    if (reader >= 0) {
      char byte = 0;
      // On an empty non-blocking FIFO, read returns 0 when no writer is left and -1 (EAGAIN) while
      // one is open. Both mean that no byte arrived.
      EXPECT_LE(::read(reader, &byte, 1), 0) << "the log wrote into " << odd.path;
      ::close(reader);
    }
    EXPECT_TRUE(IsStillNonRegular(odd.path));
  }
}

TEST(NonRegularFiles, AStandardArchiveThatIsOneIsLoggedAsNotOpened) {
  TempDir dir;
  const std::string logPath = dir.File("reader.log");
  CLog log(logPath.c_str());
  // Each folder holds the odd war3.mpq and nothing else: a game folder whose base archive
  // is odd, beside a game folder where war3.mpq is missing.
  std::vector<NonRegularFile> folders = MakeNonRegularFiles(dir.path(), "war3.mpq", false);
  // A folder with no war3.mpq at all is the reference case: every odd entry must be logged exactly
  // as this missing archive is.
  const std::string missing = dir.File("no-archives");
  std::filesystem::create_directories(missing);
  // The path is where the archive would be, so the expected log line is built the same way for the
  // missing case as for the odd ones.
  folders.push_back({"missing", missing + "/war3.mpq", missing});
  for (const NonRegularFile& odd : folders) {
    SCOPED_TRACE(odd.label);
    TMPQDataReader reader(DataReaderInfo{odd.folder.c_str(), nullptr, &log});
    // Without the bound library no archive can be opened at all, and the test would prove nothing;
    // it stops and names the library that is needed.
    ASSERT_TRUE(MpqLibraryBound()) << "StormLib (" << kMpqLibraryName << ") is not installed";
    reader.OpenStandardArchives();
    // OpenStandardArchives leaves BaseArchive null instead of holding a handle to the odd entry.
    EXPECT_EQ(reader.BaseArchive, nullptr);
    const std::vector<std::string> messages = testsupport::LogMessages(logPath);
    // The message has no space before the parenthesis; find needs this exact text, trailing
    // newline included.
    const std::string refused = "Cant open " + odd.path + "(SFileOpenArchive failed).\n";
    EXPECT_NE(std::find(messages.begin(), messages.end(), refused), messages.end()) << refused;
    // The missing case is exempt because its path never existed.
    EXPECT_TRUE(odd.label == "missing" || IsStillNonRegular(odd.path));
  }
}

}  // namespace
