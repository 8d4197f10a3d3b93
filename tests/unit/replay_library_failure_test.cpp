// The collection on database files it cannot use as it would: not a database, damaged, locked by
// another process, read-only, no regular file. Every failure is a "SQLite error" box, never a
// crash or an endless wait, and what is stored stays.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "services/collection/replay_library.h"
#include "support/collection_fixture.h"
#include "support/nonregular_files.h"
#include "support/recording_prompter.h"
#include "support/temp_dir.h"

namespace {

using testsupport::GameSlot;
using testsupport::ParsedGame;
using testsupport::RawDatabase;
using testsupport::RecordingPrompter;
using testsupport::TempDir;

constexpr char kMap[] = "Maps\\FrozenThrone\\(2)EchoIsles.w3x";

std::vector<std::string> Captions(const RecordingPrompter& prompter) {
  std::vector<std::string> captions;
  for (const PromptRequest& request : prompter.asked) {
    EXPECT_EQ(request.text, "SQLite error");
    EXPECT_EQ(request.icon, PromptIcon::Warning);
    captions.push_back(request.caption);
  }
  return captions;
}

class ReplayLibraryFailureTest : public ::testing::Test {
 protected:
  // A database holding two replays.
  std::string StoredDatabase() {
    const std::string path = testsupport::MakeCollectionDatabase(dir_.File("quorvel.db3"));
    RecordingPrompter quiet;
    CReplayLibrary library(quiet);
    EXPECT_EQ(library.Open(path), CollectionOpen::Opened);
    for (const char* file : {"/r/a.w3g", "/r/b.w3g"}) {
      TExtReplayInfo info;
      info.Info = game_.info();
      info.ReplayFilename = file;
      info.Date = 46000;
      info.ReplayGroupID = 1;
      EXPECT_TRUE(library.AddReplay(info));
    }
    return path;
  }

  bool Add(CReplayLibrary& library, const std::string& file) {
    TExtReplayInfo info;
    info.Info = other_.info();
    info.ReplayFilename = file;
    info.ReplayGroupID = 1;
    return library.AddReplay(info);
  }

  std::vector<std::string> StoredRows(const std::string& path) {
    RawDatabase raw(path);
    std::vector<std::string> rows = raw.Rows("SELECT * FROM Replay");
    for (const std::string& row : raw.Rows("SELECT * FROM ReplayPlayer"))
      rows.push_back(row);
    return rows;
  }

  TempDir dir_;
  ParsedGame game_{kMap, "Host", {GameSlot{"Alder"}, GameSlot{"Brisk", 1}}};
  ParsedGame other_{"Maps\\Other.w3x", "Other", {GameSlot{"Cedar"}}};
  RecordingPrompter prompter_;
  CReplayLibrary library_{prompter_};
};

TEST_F(ReplayLibraryFailureTest, AMissingDatabaseIsNotUsedAndNothingIsShown) {
  EXPECT_EQ(library_.Open(dir_.File("quorvel.db3")), CollectionOpen::Missing);
  EXPECT_FALSE(library_.IsOpen());
  EXPECT_TRUE(prompter_.asked.empty());
  // The program never makes the file.
  EXPECT_FALSE(std::filesystem::exists(dir_.File("quorvel.db3")));
}

TEST_F(ReplayLibraryFailureTest, AFileThatIsNoDatabaseIsRefusedAndLeftAsItIs) {
  const std::string path = dir_.Write("quorvel.db3", testsupport::Bytes(5000, 'x'));
  EXPECT_EQ(library_.Open(path), CollectionOpen::Failed);
  EXPECT_FALSE(library_.IsOpen());
  EXPECT_EQ(Captions(prompter_), std::vector<std::string>{"file is not a database"});
  EXPECT_EQ(testsupport::ReadFile(path), testsupport::Bytes(5000, 'x'));
  // A closed library refuses every operation without touching anything.
  EXPECT_FALSE(Add(library_, "/r/c.w3g"));
  EXPECT_FALSE(library_.Search({}));
  EXPECT_EQ(prompter_.asked.size(), 1u);
}

// A relative name that begins as a URI does ("file:") is the name of a file like any other.
TEST_F(ReplayLibraryFailureTest, ANameBeginningWithFileColonIsThatFile) {
  const std::string path = testsupport::MakeCollectionDatabase(dir_.File("file:quorvel.db3"));
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir_.path());
  const CollectionOpen opened = library_.Open("file:quorvel.db3");
  const bool added = opened == CollectionOpen::Opened && Add(library_, "/r/c.w3g");
  std::filesystem::current_path(before);
  EXPECT_EQ(opened, CollectionOpen::Opened) << testing::PrintToString(Captions(prompter_));
  EXPECT_TRUE(added);
  EXPECT_EQ(RawDatabase(path).Value("SELECT ReplayFilename FROM Replay"), "/r/c.w3g");
  EXPECT_FALSE(std::filesystem::exists(dir_.File("quorvel.db3")));
}

TEST_F(ReplayLibraryFailureTest, NoRegularFileIsEverOpened) {
  for (const testsupport::NonRegularFile& odd :
       testsupport::MakeNonRegularFiles(dir_.path(), "quorvel.db3")) {
    SCOPED_TRACE(odd.label);
    RecordingPrompter prompter;
    CReplayLibrary library(prompter);
    EXPECT_EQ(library.Open(odd.path), CollectionOpen::Failed);
    EXPECT_EQ(Captions(prompter), std::vector<std::string>{"unable to open database file"});
    EXPECT_TRUE(testsupport::IsStillNonRegular(odd.path));
  }
}

TEST_F(ReplayLibraryFailureTest, ADamagedDatabaseReportsEveryReadAndKeepsItsBytes) {
  const std::string path = StoredDatabase();
  // The pages of the tables' rows (after the schema page) are overwritten; the file keeps its
  // size and header.
  testsupport::Bytes bytes = testsupport::ReadFile(path);
  ASSERT_GT(bytes.size(), 8192u);
  std::fill(bytes.begin() + 4096, bytes.end(), 0xA5);
  std::filesystem::remove(path);
  dir_.Write("quorvel.db3", bytes);

  {
    CReplayLibrary library(prompter_);
    if (library.Open(path) == CollectionOpen::Opened) {
      // Whatever could be read: every further read fails with a box.
      EXPECT_FALSE(library.Search({}));
      EXPECT_FALSE(Add(library, "/r/c.w3g"));
    }
  }
  ASSERT_FALSE(prompter_.asked.empty());
  for (const std::string& caption : Captions(prompter_))
    EXPECT_EQ(caption, "database disk image is malformed");
  EXPECT_EQ(testsupport::ReadFile(path), bytes);
}

TEST_F(ReplayLibraryFailureTest, ADatabaseLockedByAnotherProcessIsReportedAndKeptWhole) {
  const std::string path = StoredDatabase();
  const std::vector<std::string> before = StoredRows(path);
  ASSERT_EQ(library_.Open(path), CollectionOpen::Opened);
  ASSERT_TRUE(library_.LoadGroup(*library_.FirstRootGroup()));
  ReplayEntry* entry = library_.GroupReplays().At(0);
  ASSERT_NE(entry, nullptr);
  // The holder keeps the lock until it is told: the connection's wait for it, and each attempt
  // of the add, ends at once.
  library_.SetBusyTimeout(0);

  // Another process takes the database for itself until its input ends.
  int toHolder[2];
  int fromHolder[2];
  ASSERT_EQ(pipe(toHolder), 0);
  ASSERT_EQ(pipe(fromHolder), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    dup2(toHolder[0], STDIN_FILENO);
    dup2(fromHolder[1], STDOUT_FILENO);
    for (const int fd : {toHolder[0], toHolder[1], fromHolder[0], fromHolder[1]})
      close(fd);
    const std::string program = std::string(QUORVEL_TEST_BINARY_DIR) + "/hold-database-lock";
    execl(program.c_str(), program.c_str(), path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(toHolder[0]);
  close(fromHolder[1]);
  char said[7] = {};
  ASSERT_EQ(read(fromHolder[0], said, 6), 6);
  ASSERT_EQ(std::string(said), "locked");

  EXPECT_FALSE(Add(library_, "/r/c.w3g"));
  EXPECT_FALSE(library_.Search({}));
  EXPECT_FALSE(library_.UpdateReplay({entry, "x", 2}));
  EXPECT_EQ(entry->ReplayComment, "No Comment");
  for (const std::string& caption : Captions(prompter_))
    EXPECT_EQ(caption, "database is locked");
  EXPECT_GE(prompter_.asked.size(), 3u);

  close(toHolder[1]);
  int status = 0;
  ASSERT_EQ(waitpid(holder, &status, 0), holder);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  close(fromHolder[0]);

  // Nothing was lost, and once the lock is gone the library works on.
  EXPECT_EQ(StoredRows(path), before);
  prompter_.asked.clear();
  EXPECT_TRUE(Add(library_, "/r/c.w3g"));
  EXPECT_TRUE(prompter_.asked.empty());
  EXPECT_EQ(RawDatabase(path).Value("SELECT count(*) FROM Replay"), "3");
}

// A batch of adds while another connection writes: the batch is tried again; when the database
// stays locked through every attempt, that is told once for the batch (not once per file), each
// add is handed on as failed, and nothing is written. Once the other writer is done, the same
// batch goes through.
TEST_F(ReplayLibraryFailureTest, ABatchThatFindsTheDatabaseLockedIsToldOnce) {
  const std::string path = StoredDatabase();
  const std::vector<std::string> before = StoredRows(path);
  ASSERT_EQ(library_.Open(path), CollectionOpen::Opened);
  library_.SetBusyTimeout(0);
  std::vector<CollectionAdd> adds(3);
  for (size_t i = 0; i < adds.size(); ++i) {
    adds[i].ReplayFilename = "/r/new" + std::to_string(i) + ".w3g";
    adds[i].Game = StoredGameOf(*other_.info());
  }
  RawDatabase writer(path);
  writer.Exec("BEGIN IMMEDIATE; UPDATE Replay SET Rating = 3;");

  std::vector<AddOutcome> outcomes;
  const auto written = [&](const CollectionAdd& add) { outcomes.push_back(add.Outcome); };
  EXPECT_FALSE(library_.AddToCollection(adds, written));
  EXPECT_EQ(outcomes, std::vector<AddOutcome>(3, AddOutcome::Failed));
  ASSERT_EQ(prompter_.asked.size(), 2u);
  EXPECT_EQ(prompter_.asked[0].caption, "database is locked");
  EXPECT_EQ(prompter_.asked[1].text, "Cant add replay to DB");
  writer.Exec("ROLLBACK");
  EXPECT_EQ(StoredRows(path), before);

  prompter_.asked.clear();
  outcomes.clear();
  EXPECT_TRUE(library_.AddToCollection(adds, written));
  EXPECT_EQ(outcomes, std::vector<AddOutcome>(3, AddOutcome::Added));
  EXPECT_TRUE(prompter_.asked.empty());
  EXPECT_EQ(RawDatabase(path).Value("SELECT count(*) FROM Replay"), "5");
}

TEST_F(ReplayLibraryFailureTest, AReadOnlyDatabaseIsReadAndEveryChangeIsReported) {
  const std::string path = StoredDatabase();
  const std::vector<std::string> before = StoredRows(path);
  ASSERT_EQ(library_.Open(path, CollectionAccess::ReadOnly), CollectionOpen::Opened);
  ASSERT_TRUE(library_.LoadGroup(*library_.FirstRootGroup()));
  ASSERT_EQ(library_.GroupReplays().size(), 2u);
  ReplayEntry* entry = library_.GroupReplays().At(0);
  ASSERT_NE(entry, nullptr);

  EXPECT_FALSE(Add(library_, "/r/c.w3g"));
  EXPECT_FALSE(library_.UpdateReplay({entry, "changed", 5}));
  EXPECT_FALSE(library_.DeleteReplay(entry->ReplayID));
  EXPECT_FALSE(library_.ClearAll());
  for (const std::string& caption : Captions(prompter_))
    EXPECT_EQ(caption, "attempt to write a readonly database");
  EXPECT_GE(prompter_.asked.size(), 4u);
  // Memory unchanged: the entry, the caches, the groups.
  EXPECT_EQ(entry->ReplayComment, "No Comment");
  EXPECT_EQ(library_.FindMapByName("Maps\\Other.w3x"), nullptr);
  EXPECT_EQ(library_.FindNicknameByName("Cedar"), nullptr);
  EXPECT_EQ(library_.FirstRootGroup()->ReplayGroupID, 1);
  EXPECT_EQ(library_.GroupReplays().size(), 2u);
  EXPECT_EQ(StoredRows(path), before);
}

TEST_F(ReplayLibraryFailureTest, AFileWithoutWritePermissionIsOpenedForReadingOnly) {
  if (geteuid() == 0) GTEST_SKIP() << "the permission does not hold for root";
  const std::string path = StoredDatabase();
  const std::vector<std::string> before = StoredRows(path);
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  ASSERT_EQ(library_.Open(path), CollectionOpen::Opened);
  EXPECT_FALSE(Add(library_, "/r/c.w3g"));
  EXPECT_EQ(Captions(prompter_), std::vector<std::string>{"attempt to write a readonly database"});
  EXPECT_EQ(StoredRows(path), before);
}

}  // namespace
