// The replay cleaner on a real folder, with today fixed on 5 March 2026.
#include "services/replay_cleaner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>

#include "gamedata/log.h"
#include "support/services_fixture.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Bytes;
using testsupport::GameOf;
using testsupport::HeaderOf;
using testsupport::ReadFile;

constexpr int64_t kDay = 86400;

// A local time of the calendar.
struct LocalTime {
  int year, month, day, hour, minute;
};

// Sets the last-write time of `path` (not of what a link points to) to `time`.
void SetWriteTime(const std::string& path, const LocalTime& time) {
  std::tm local{};
  local.tm_year = time.year - 1900;
  local.tm_mon = time.month - 1;
  local.tm_mday = time.day;
  local.tm_hour = time.hour;
  local.tm_min = time.minute;
  local.tm_isdst = -1;
  const timespec times[2] = {{0, UTIME_OMIT}, {std::mktime(&local), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Old enough for any threshold of these tests.
constexpr LocalTime kLongAgo{2025, 1, 10, 12, 0};

// Keeps what would go to the trash; `refuse` keeps it where it is.
class RecordingTrash : public Trash {
 public:
  bool MoveToTrash(const std::string& path) override {
    trashed.push_back(path);
    if (busy != nullptr) busyWhenCalled = *busy;
    if (refuse) return false;
    return unlink(path.c_str()) == 0;
  }
  std::vector<std::string> trashed;
  bool refuse = false;
  const bool* busy = nullptr;
  bool busyWhenCalled = false;
};

class ReplayCleanerTest : public testsupport::ServicesTest {
 protected:
  void SetUp() override {
    testsupport::ServicesTest::SetUp();
    main_.Property->Quorvel_w3gCleaner = true;
    main_.Property->Quorvel_DeleteDays = 10;
    main_.Property->w3gCleanerTypesort = 0;
    main_.Property->Quorvel_KOP3UHA = false;
    replays_ = Folder("replays");
  }
  // A replay in the folder, written at `time`.
  std::string Replay(const std::string& name, const LocalTime& time) {
    const std::string path = WriteGame("replays/" + name, GameOf({{"A", 0, 0x02}, {"B", 1, 0x01}}));
    SetWriteTime(path, time);
    return path;
  }
  const CleanedFile* Find(const std::vector<CleanedFile>& cleaned, const std::string& name) const {
    for (const CleanedFile& file : cleaned)
      if (file.path == replays_ + "/" + name) return &file;
    return nullptr;
  }

  std::string replays_;
  RecordingTrash trash_;
  ReplayCleaner cleaner_{trash_};
};

TEST(ReplayAge, TodaysMidnightMinusTheLastWrite) {
  const auto at = [](const LocalTime& time) {
    std::tm local{};
    local.tm_year = time.year - 1900;
    local.tm_mon = time.month - 1;
    local.tm_mday = time.day;
    local.tm_hour = time.hour;
    local.tm_min = time.minute;
    local.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&local));
  };
  struct Case {
    LocalTime written;
    int64_t age;
  };
  const Case cases[] = {
      {{2026, 3, 4, 18, 0}, kDay / 4},            // yesterday at 18:00: a quarter day all today
      {{2026, 3, 5, 9, 30}, -(9 * 3600 + 1800)},  // today: not old at all
      {{2026, 2, 23, 0, 0}, 10 * kDay},           // ten days before midnight
      {{2026, 2, 22, 23, 59}, 10 * kDay + 60},    // and a minute more
      {{2025, 3, 5, 0, 0}, 365 * kDay},           // across the month ends of a year
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.written.month << "/" << c.written.day << " "
                                    << c.written.hour << ":" << c.written.minute);
    EXPECT_EQ(ReplayAgeSeconds(at(c.written), 2026, 3, 5), c.age);
  }
}

// What the cleaner does with the replays at the threshold, in each of its three ways.
struct WayCase {
  const char* what;
  int32_t typesort;
  bool trash;
  CleanerAction old;
};

class CleanerThresholdTest : public ReplayCleanerTest,
                             public ::testing::WithParamInterface<WayCase> {};

TEST_P(CleanerThresholdTest, ExactlyTheThresholdIsKeptAMinuteMoreIsNot) {
  const WayCase& c = GetParam();
  main_.Property->w3gCleanerTypesort = c.typesort;
  main_.Property->Quorvel_KOP3UHA = c.trash;
  const std::string exact = Replay("exact.w3g", {2026, 2, 23, 0, 0});
  const std::string older = Replay("older.w3g", {2026, 2, 22, 23, 59});
  const std::string young = Replay("young.w3g", {2026, 3, 4, 18, 0});

  const std::vector<CleanedFile> cleaned = cleaner_.Clean(main_, replays_);
  ASSERT_EQ(cleaned.size(), 3u);
  ASSERT_TRUE(Find(cleaned, "exact.w3g") && Find(cleaned, "older.w3g") &&
              Find(cleaned, "young.w3g"));
  EXPECT_EQ(Find(cleaned, "exact.w3g")->action, CleanerAction::Young);
  EXPECT_EQ(Find(cleaned, "exact.w3g")->ageSeconds, 10 * kDay);
  EXPECT_EQ(Find(cleaned, "young.w3g")->action, CleanerAction::Young);
  EXPECT_EQ(Find(cleaned, "older.w3g")->action, c.old);
  EXPECT_EQ(Find(cleaned, "older.w3g")->ageSeconds, 10 * kDay + 60);
  EXPECT_TRUE(fs::exists(exact));
  EXPECT_TRUE(fs::exists(young));
  EXPECT_FALSE(fs::exists(older));
  EXPECT_EQ(trash_.trashed, c.trash && c.typesort == 0 ? std::vector<std::string>{older}
                                                       : std::vector<std::string>{});
  if (c.typesort != 0) {
    ASSERT_TRUE(Find(cleaned, "older.w3g")->sort);
    EXPECT_EQ(Find(cleaned, "older.w3g")->sort->target, replays_ + "/1.26/older.w3g");
    EXPECT_TRUE(fs::exists(replays_ + "/1.26/older.w3g"));
  }
  EXPECT_TRUE(prompter_.asked.empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, CleanerThresholdTest,
                         ::testing::Values(WayCase{"delete", 0, false, CleanerAction::Deleted},
                                           WayCase{"trash", 0, true, CleanerAction::Trashed},
                                           WayCase{"sort", 9, true, CleanerAction::Sorted}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(ReplayCleanerTest, OnlyOldRegularReplaysDirectlyInTheFolderAreTaken) {
  const std::string old = Replay("OLD.W3G", kLongAgo);  // the mask ignores letter case
  const std::string text = dir_.Write("replays/notes.txt", Bytes{1});
  const std::string backup = dir_.Write("replays/game.w3g.bak", Bytes{2});
  Folder("replays/folder.w3g");
  Folder("replays/sub");
  const std::string below = WriteGame("replays/sub/below.w3g", GameOf({{"A", 0, 0x02}}));
  const std::string elsewhere = WriteGame("elsewhere.w3g", GameOf({{"A", 0, 0x02}}));
  const std::string link = replays_ + "/link.w3g";
  ASSERT_EQ(symlink(elsewhere.c_str(), link.c_str()), 0);
  ASSERT_EQ(symlink("nowhere.w3g", (replays_ + "/dangling.w3g").c_str()), 0);
  for (const std::string& path : {text, backup, replays_ + "/folder.w3g", below, elsewhere, link})
    SetWriteTime(path, kLongAgo);

  const std::vector<CleanedFile> cleaned = cleaner_.Clean(main_, replays_);
  ASSERT_EQ(cleaned.size(), 1u);
  EXPECT_EQ(cleaned[0].path, old);
  EXPECT_EQ(cleaned[0].action, CleanerAction::Deleted);
  EXPECT_FALSE(fs::exists(old));
  for (const std::string& path : {text, backup, replays_ + "/folder.w3g", below, elsewhere, link})
    EXPECT_TRUE(fs::exists(path)) << path;
  EXPECT_TRUE(fs::is_symlink(replays_ + "/dangling.w3g"));
}

TEST_F(ReplayCleanerTest, AFileWhoseDateCannotBeReadIsToldAndStays) {
  // A pipe is no file to open; as another user than root, so is a file without permissions.
  const std::string pipe = replays_ + "/pipe.w3g";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  std::vector<std::string> undatable = {pipe};
  if (geteuid() != 0) {
    const std::string locked = Replay("locked.w3g", kLongAgo);
    chmod(locked.c_str(), 0);
    undatable.push_back(locked);
  }
  const std::vector<CleanedFile> cleaned = cleaner_.Clean(main_, replays_);
  ASSERT_EQ(cleaned.size(), undatable.size());
  for (const std::string& path : undatable) {
    const CleanedFile* file = Find(cleaned, fs::path(path).filename().string());
    ASSERT_NE(file, nullptr) << path;
    EXPECT_EQ(file->action, CleanerAction::Undatable);
    EXPECT_TRUE(fs::exists(fs::symlink_status(path))) << path;
  }
  EXPECT_EQ(prompter_.Texts(),
            std::vector<std::string>(undatable.size(), "не могу прочитать дату файла"));
}

TEST_F(ReplayCleanerTest, WhatTheTrashTheDeleteOrTheSortRefusesStays) {
  // The trash refuses.
  const std::string old = Replay("old.w3g", kLongAgo);
  main_.Property->Quorvel_KOP3UHA = true;
  trash_.refuse = true;
  std::vector<CleanedFile> cleaned = cleaner_.Clean(main_, replays_);
  ASSERT_EQ(cleaned.size(), 1u);
  EXPECT_EQ(cleaned[0].action, CleanerAction::NotRemoved);
  EXPECT_TRUE(fs::exists(old));

  // The sort finds its target taken, or the replay does not open.
  main_.Property->w3gCleanerTypesort = 9;
  Folder("replays/1.26");
  const std::string taken = dir_.Write("replays/1.26/old.w3g", Bytes{7});
  const std::string broken = dir_.Write("replays/broken.w3g", Bytes(64, 0x33));
  SetWriteTime(broken, kLongAgo);
  cleaned = cleaner_.Clean(main_, replays_);
  ASSERT_EQ(cleaned.size(), 2u);
  ASSERT_NE(Find(cleaned, "old.w3g"), nullptr);
  EXPECT_EQ(Find(cleaned, "old.w3g")->action, CleanerAction::Sorted);
  EXPECT_EQ(Find(cleaned, "old.w3g")->sort->status, SortStatus::TargetExists);
  ASSERT_NE(Find(cleaned, "broken.w3g"), nullptr);
  EXPECT_EQ(Find(cleaned, "broken.w3g")->action, CleanerAction::Unreadable);
  EXPECT_TRUE(fs::exists(old));
  EXPECT_TRUE(fs::exists(broken));
  EXPECT_EQ(ReadFile(taken), Bytes{7});
  EXPECT_EQ(prompter_.Texts(), std::vector<std::string>{"Не удается распаковать w3g файл"});
}

TEST_F(ReplayCleanerTest, AReplayTheParserFailsOnDoesNotHoldBackTheSortOfTheNextOnes) {
  main_.Property->w3gCleanerTypesort = kSortFirstRace;
  // Replays the parser fails on and good ones, in whatever order the folder lists them.
  std::vector<std::string> good;
  for (const char* name : {"a", "b", "c", "d"}) {
    const std::string bad = WriteGame("replays/bad-" + std::string(name) + ".w3g",
                                      GameOf({{"A", 0, 0x02}, {"B", 1, 0x01}}), HeaderOf(7));
    SetWriteTime(bad, kLongAgo);
    good.push_back(Replay("good-" + std::string(name) + ".w3g", kLongAgo));
  }
  const std::vector<CleanedFile> cleaned = cleaner_.Clean(main_, replays_);
  ASSERT_EQ(cleaned.size(), 8u);
  for (const std::string& path : good) {
    const std::string name = fs::path(path).filename().string();
    ASSERT_NE(Find(cleaned, name), nullptr) << name;
    ASSERT_TRUE(Find(cleaned, name)->sort) << name;
    EXPECT_EQ(Find(cleaned, name)->sort->status, SortStatus::Moved) << name;
    EXPECT_TRUE(fs::exists(replays_ + "/Orc/" + name)) << name;
  }
}

TEST_F(ReplayCleanerTest, NothingWhenOffOrWithoutTheFolder) {
  const std::string old = Replay("old.w3g", kLongAgo);
  main_.Property->Quorvel_w3gCleaner = false;
  EXPECT_TRUE(cleaner_.Clean(main_, replays_).empty());
  main_.Property->Quorvel_w3gCleaner = true;
  EXPECT_TRUE(cleaner_.Clean(main_, dir_.File("missing")).empty());
  EXPECT_TRUE(cleaner_.Clean(main_, old).empty());  // a file is no folder
  // A negative age takes nothing, not even what was written today.
  const std::string today = WriteGame("replays/today.w3g", GameOf({{"A", 0, 0x02}}));  // now
  main_.Property->Quorvel_DeleteDays = -1;
  EXPECT_TRUE(cleaner_.Clean(main_, replays_).empty());
  EXPECT_TRUE(fs::exists(old));
  EXPECT_TRUE(fs::exists(today));
}

TEST_F(ReplayCleanerTest, AtStartUpTheReplaysFolderIsCleanedWhileTheMainContextIsBusy) {
  const std::string old = Replay("old.w3g", kLongAgo);
  main_.Property->ReplaysFolder = replays_;
  main_.Property->Quorvel_KOP3UHA = true;
  trash_.busy = &main_.Busy;
  CLog log(dir_.File("quorvel.log").c_str());
  main_.Log = &log;
  const std::vector<CleanedFile> cleaned = cleaner_.CleanAtStartup(main_);
  ASSERT_EQ(cleaned.size(), 1u);
  EXPECT_EQ(cleaned[0].action, CleanerAction::Trashed);
  EXPECT_TRUE(trash_.busyWhenCalled);
  EXPECT_FALSE(main_.Busy);
  EXPECT_EQ(testsupport::LogMessages(dir_.File("quorvel.log")),
            std::vector<std::string>{"General: ReplayCleaner. Folder: " + replays_ + "\n"});
}

}  // namespace
