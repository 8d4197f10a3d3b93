// The replay cleaner on a real folder, with today fixed on 5 March 2026.
#include "services/replay_cleaner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>

#include "gamedata/log.h"
#include "support/corpus.h"
#include "support/sample_replay.h"
#include "support/services_fixture.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Bytes;
using testsupport::GameOf;
using testsupport::HeaderOf;
using testsupport::ReadFile;

// Seconds in one day, the unit the ages below are counted in; a ten-day threshold is 10 * kDay =
// 864000 seconds.
constexpr int64_t kDay = 86400;

// A local time of the calendar.
struct LocalTime {
  // Calendar numbering with the year in full and months 1 to 12; SetWriteTime and the age test
  // turn these into the offsets std::tm expects.
  int year, month, day, hour, minute;
};

// Sets the last-write time of `path` (not of what a link points to) to `time`.
void SetWriteTime(const std::string& path, const LocalTime& time) {
  // Value-initialised so the fields not set below, such as tm_sec, are zero and the time falls on
  // a whole minute.
  std::tm local{};
  local.tm_year = time.year - 1900;
  local.tm_mon = time.month - 1;
  local.tm_mday = time.day;
  local.tm_hour = time.hour;
  local.tm_min = time.minute;
  // With -1, mktime decides for itself whether daylight saving applies on that date, so the
  // wall-clock time is kept as written.
  local.tm_isdst = -1;
  // The first entry is the access time, which UTIME_OMIT leaves alone; the second sets the
  // modification time to the local time with zero nanoseconds.
  const timespec times[2] = {{0, UTIME_OMIT}, {std::mktime(&local), 0}};
  // AT_SYMLINK_NOFOLLOW gives a link its own time without touching its target.
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Old enough for any threshold of these tests.
constexpr LocalTime kLongAgo{2025, 1, 10, 12, 0};

// By default the cleaner is on, the threshold is 10 days, nothing is sorted and Quorvel_KOP3UHA is
// off, so old replays are deleted; each test changes these before it calls Clean.
class ReplayCleanerTest : public testsupport::ServicesTest {
 protected:
  void SetUp() override {
    testsupport::ServicesTest::SetUp();
    main_.Property->Quorvel_w3gCleaner = true;
    main_.Property->Quorvel_DeleteDays = 10;
    main_.Property->w3gCleanerTypesort = 0;
    main_.Property->Quorvel_KOP3UHA = false;
    // Find compares reported paths against replays_ + "/" + name, so the cleaner must report paths
    // in this same spelling.
    replays_ = Folder("replays");
  }
  // A replay in the folder, written at `time`.
  std::string Replay(const std::string& name, const LocalTime& time) {
    // Every replay here is the same two-player game; only its name and write time differ.
    const std::string path = WriteGame("replays/" + name, GameOf({{"A", 0, 0x02}, {"B", 1, 0x01}}));
    // The time is set after writing, because the write itself stamps the file with the current
    // time.
    SetWriteTime(path, time);
    return path;
  }
  // Returns null when the cleaner did not report the file, which is why the tests check the
  // pointer before they use it.
  const CleanedFile* Find(const std::vector<CleanedFile>& cleaned, const std::string& name) const {
    for (const CleanedFile& file : cleaned)
      if (file.path == replays_ + "/" + name) return &file;
    return nullptr;
  }

  std::string replays_;
  // Declared before cleaner_, which holds it by reference: members are built in declaration order,
  // so this one must exist first.
  testsupport::RecordingTrash trash_;
  ReplayCleaner cleaner_{trash_};
};

// The age is measured from midnight of the given day, not from the clock, so the results do not
// depend on when the test runs.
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
  // Worked numbers: from yesterday 18:00 to today's midnight is 6 h = 21600 s = kDay / 4; a file
  // written today at 9:30 is 34200 s after midnight, so its age is -34200.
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

// The cleaner's three ways, each with what becomes of an old replay.
struct WayCase {
  // Also becomes the suffix of the test name, such as
  // Ways/CleanerWayTest.ExactlyTheThresholdIsKeptAMinuteMoreIsNot/trash.
  const char* what;
  // 0 leaves files where they are; 9 sorts them by version, into a "1.26" subfolder for these
  // replays.
  int32_t typesort;
  bool trash;
  // The action expected for a replay older than the threshold.
  CleanerAction old;
};

class CleanerWayTest : public ReplayCleanerTest, public ::testing::WithParamInterface<WayCase> {};

INSTANTIATE_TEST_SUITE_P(Ways, CleanerWayTest,
                         ::testing::Values(WayCase{"delete", 0, false, CleanerAction::Deleted},
                                           WayCase{"trash", 0, true, CleanerAction::Trashed},
                                           WayCase{"sort", 9, true, CleanerAction::Sorted}),
                         [](const auto& info) { return std::string(info.param.what); });

// The threshold is inclusive: an age of exactly 10 * kDay is still Young, while 10 * kDay + 60 is
// taken.
TEST_P(CleanerWayTest, ExactlyTheThresholdIsKeptAMinuteMoreIsNot) {
  const WayCase& c = GetParam();
  main_.Property->w3gCleanerTypesort = c.typesort;
  main_.Property->Quorvel_KOP3UHA = c.trash;
  const std::string exact = Replay("exact.w3g", {2026, 2, 23, 0, 0});
  const std::string older = Replay("older.w3g", {2026, 2, 22, 23, 59});
  const std::string young = Replay("young.w3g", {2026, 3, 4, 18, 0});

  // Clean reports every replay it looked at, kept ones included, hence three entries.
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
  // The trash is used only when sorting is off; in the sort way the flag is on, but the old replay
  // is moved and nothing reaches the trash.
  EXPECT_EQ(trash_.trashed, c.trash && c.typesort == 0 ? std::vector<std::string>{older}
                                                       : std::vector<std::string>{});
  if (c.typesort != 0) {
    ASSERT_TRUE(Find(cleaned, "older.w3g")->sort);
    // The sort creates the version subfolder inside the folder being cleaned.
    EXPECT_EQ(Find(cleaned, "older.w3g")->sort->target, replays_ + "/1.26/older.w3g");
    EXPECT_TRUE(fs::exists(replays_ + "/1.26/older.w3g"));
  }
  // Neither deleting, trashing nor sorting asks the user anything.
  EXPECT_TRUE(prompter_.asked.empty());
}

// Old files named *.w3g: what opens as a replay header goes (or is sorted), anything else
// stays, untold.
TEST_P(CleanerWayTest, OnlyWhatOpensAsAReplayHeaderIsRemovedOrSorted) {
  const WayCase& c = GetParam();
  main_.Property->w3gCleanerTypesort = c.typesort;
  main_.Property->Quorvel_KOP3UHA = c.trash;
  const Bytes sample = testsupport::SampleReplay();
  const std::string text = "Заметки: ладдер, 2 на 2\n";
  // The wrapper's magic followed by a few bytes, too short to hold a replay behind it.
  const Bytes wrapped = {'G', 'R', 'B', 'N', 0, 1, 2, 3};
  struct File {
    const char* name;
    Bytes bytes;
  };
  const File notReplays[] = {
      {"notes.w3g", Bytes(text.begin(), text.end())},
      {"empty.w3g", Bytes{}},
      // The magic text and the start of the header: the file ends inside it.
      {"cut.w3g", Bytes(sample.begin(), sample.begin() + 40)},
      {"wrapper.w3g", wrapped},
  };
  std::vector<std::string> kept;
  for (const File& file : notReplays) {
    kept.push_back(dir_.Write("replays/" + std::string(file.name), file.bytes));
    // Each is old, so only the header check can keep it.
    SetWriteTime(kept.back(), kLongAgo);
  }
  const std::string replay = dir_.Write("replays/sample.w3g", sample);
  SetWriteTime(replay, kLongAgo);

  const std::vector<CleanedFile> cleaned = cleaner_.Clean(main_, replays_);
  // Files that are not replays are still reported, one entry each.
  ASSERT_EQ(cleaned.size(), kept.size() + 1);
  for (const File& file : notReplays) {
    const CleanedFile* found = Find(cleaned, file.name);
    ASSERT_NE(found, nullptr) << file.name;
    EXPECT_EQ(found->action, CleanerAction::NotAReplay) << file.name;
  }
  // Kept files are left byte for byte as written.
  for (size_t i = 0; i < kept.size(); ++i)
    EXPECT_EQ(ReadFile(kept[i]), notReplays[i].bytes) << kept[i];
  ASSERT_NE(Find(cleaned, "sample.w3g"), nullptr);
  EXPECT_EQ(Find(cleaned, "sample.w3g")->action, c.old);
  EXPECT_FALSE(fs::exists(replay));
  if (c.typesort != 0) {
    ASSERT_TRUE(Find(cleaned, "sample.w3g")->sort);
    EXPECT_EQ(Find(cleaned, "sample.w3g")->sort->status, SortStatus::Moved);
  }
  EXPECT_EQ(trash_.trashed, c.trash && c.typesort == 0 ? std::vector<std::string>{replay}
                                                       : std::vector<std::string>{});
  EXPECT_TRUE(prompter_.asked.empty());
}

TEST_F(ReplayCleanerTest, RealReplaysOfEveryHeaderFormAreDeleted) {
  // An empty path means the corpus folder is absent; the test is skipped rather than failed.
  const std::string corpus = testsupport::CorpusDir();
  if (corpus.empty()) GTEST_SKIP() << "no corpus folder (../shared/corpus)";
  // Header form 0 (a version the parser refuses), 1.26, 1.32 with wide blocks, and a replay
  // behind the wrapper of one platform.
  const char* const files[] = {"gowarcraft3/test_102.w3g", "gowarcraft3/test_126.w3g",
                               "w3gjs/132_reforged1.w3g", "dd-ta-w3g-parser/replay_1_GRBN.w3g"};
  for (const char* file : files) {
    // Copied under the bare file name, so the four names must stay distinct once their folders are
    // dropped.
    const std::string path =
        dir_.Write("replays/" + fs::path(file).filename().string(), ReadFile(corpus + "/" + file));
    SetWriteTime(path, kLongAgo);
  }
  const std::vector<CleanedFile> cleaned = cleaner_.Clean(main_, replays_);
  // All four are deleted, the header form the parser refuses included: deleting needs only a
  // header that opens.
  ASSERT_EQ(cleaned.size(), std::size(files));
  for (const CleanedFile& file : cleaned) {
    EXPECT_EQ(file.action, CleanerAction::Deleted) << file.path;
    EXPECT_FALSE(fs::exists(file.path)) << file.path;
  }
}

TEST_F(ReplayCleanerTest, OnlyOldRegularReplaysDirectlyInTheFolderAreTaken) {
  // Only regular files lying directly in the folder whose names end in .w3g are taken.
  const std::string old = Replay("OLD.W3G", kLongAgo);  // the mask ignores letter case
  const std::string text = dir_.Write("replays/notes.txt", Bytes{1});
  const std::string backup = dir_.Write("replays/game.w3g.bak", Bytes{2});
  Folder("replays/folder.w3g");
  Folder("replays/sub");
  const std::string below = WriteGame("replays/sub/below.w3g", GameOf({{"A", 0, 0x02}}));
  const std::string elsewhere = WriteGame("elsewhere.w3g", GameOf({{"A", 0, 0x02}}));
  const std::string link = replays_ + "/link.w3g";
  // A link to a replay outside the folder is not followed; both the link and its target stay.
  ASSERT_EQ(symlink(elsewhere.c_str(), link.c_str()), 0);
  // A link that points nowhere has no target time; it is left unaged and must survive as a link.
  ASSERT_EQ(symlink("nowhere.w3g", (replays_ + "/dangling.w3g").c_str()), 0);
  // Everything is made old, so only its kind or place can keep it.
  for (const std::string& path : {text, backup, replays_ + "/folder.w3g", below, elsewhere, link})
    SetWriteTime(path, kLongAgo);

  const std::vector<CleanedFile> cleaned = cleaner_.Clean(main_, replays_);
  ASSERT_EQ(cleaned.size(), 1u);
  EXPECT_EQ(cleaned[0].path, old);
  EXPECT_EQ(cleaned[0].action, CleanerAction::Deleted);
  EXPECT_FALSE(fs::exists(old));
  for (const std::string& path : {text, backup, replays_ + "/folder.w3g", below, elsewhere, link})
    EXPECT_TRUE(fs::exists(path)) << path;
  // fs::exists follows links and would be false for a dangling one, so the link itself is checked.
  EXPECT_TRUE(fs::is_symlink(replays_ + "/dangling.w3g"));
}

TEST_F(ReplayCleanerTest, AFileWhoseDateCannotBeReadIsToldAndStays) {
  // A pipe is no file to open; as another user than root, so is a file without permissions.
  const std::string pipe = replays_ + "/pipe.w3g";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  std::vector<std::string> undatable = {pipe};
  // Root ignores file permissions, so the locked file is undatable only for other users.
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
    // symlink_status does not follow links and sees a FIFO as existing, so this proves each file
    // is still there.
    EXPECT_TRUE(fs::exists(fs::symlink_status(path))) << path;
  }
  // One prompt for each file whose date could not be read, all with the same text.
  EXPECT_EQ(prompter_.Texts(),
            std::vector<std::string>(undatable.size(), "не могу прочитать дату файла"));
}

TEST_F(ReplayCleanerTest, WhatTheTrashTheDeleteOrTheSortRefusesStays) {
  // The trash refuses.
  const std::string old = Replay("old.w3g", kLongAgo);
  main_.Property->Quorvel_KOP3UHA = true;
  // With the trash refusing, the result is NotRemoved and the replay stays.
  trash_.refuse = true;
  std::vector<CleanedFile> cleaned = cleaner_.Clean(main_, replays_);
  ASSERT_EQ(cleaned.size(), 1u);
  EXPECT_EQ(cleaned[0].action, CleanerAction::NotRemoved);
  EXPECT_TRUE(fs::exists(old));

  // The sort finds its target taken, or the replay does not open: its header is whole, its
  // first block damaged.
  main_.Property->w3gCleanerTypesort = 9;
  Folder("replays/1.26");
  // The sort target already exists with different bytes, so moving old.w3g there must fail.
  const std::string taken = dir_.Write("replays/1.26/old.w3g", Bytes{7});
  Bytes damaged = ReadFile(old);
  damaged[68 + 8 + 3] ^= 0xFF;
  // A copy of old.w3g except for one byte, aged so the cleaner tries to sort it.
  const std::string broken = dir_.Write("replays/broken.w3g", damaged);
  SetWriteTime(broken, kLongAgo);
  // old.w3g is still there from the first call, so this pass sees two files.
  cleaned = cleaner_.Clean(main_, replays_);
  ASSERT_EQ(cleaned.size(), 2u);
  ASSERT_NE(Find(cleaned, "old.w3g"), nullptr);
  EXPECT_EQ(Find(cleaned, "old.w3g")->action, CleanerAction::Sorted);
  // The action stays Sorted while the status tells the move failed; both files keep their bytes.
  EXPECT_EQ(Find(cleaned, "old.w3g")->sort->status, SortStatus::TargetExists);
  ASSERT_NE(Find(cleaned, "broken.w3g"), nullptr);
  EXPECT_EQ(Find(cleaned, "broken.w3g")->action, CleanerAction::Unreadable);
  EXPECT_TRUE(fs::exists(old));
  EXPECT_EQ(ReadFile(broken), damaged);
  EXPECT_EQ(ReadFile(taken), Bytes{7});
  // Only the replay that does not open is told; a taken sort target brings no prompt.
  EXPECT_EQ(prompter_.Texts(), std::vector<std::string>{"Не удается распаковать w3g файл"});
}

TEST_F(ReplayCleanerTest, AReplayTheParserFailsOnDoesNotHoldBackTheSortOfTheNextOnes) {
  // Sorts by the first player's race, which puts these games into an "Orc" subfolder.
  main_.Property->w3gCleanerTypesort = kSortFirstRace;
  // Replays the parser fails on and good ones, in whatever order the folder lists them.
  std::vector<std::string> good;
  for (const char* name : {"a", "b", "c", "d"}) {
    // HeaderOf(7) gives a header the parser fails on.
    const std::string bad = WriteGame("replays/bad-" + std::string(name) + ".w3g",
                                      GameOf({{"A", 0, 0x02}, {"B", 1, 0x01}}), HeaderOf(7));
    SetWriteTime(bad, kLongAgo);
    // Bad and good names interleave; whatever order the folder lists them in, each good replay
    // must still be moved.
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
  // When the cleaner is off, nothing is reported, not even kept files.
  EXPECT_TRUE(cleaner_.Clean(main_, replays_).empty());
  main_.Property->Quorvel_w3gCleaner = true;
  EXPECT_TRUE(cleaner_.Clean(main_, dir_.File("missing")).empty());
  // A path to a file instead of a folder is treated like a missing folder.
  EXPECT_TRUE(cleaner_.Clean(main_, old).empty());  // a file is no folder
  // A negative age takes nothing, not even what was written today.
  const std::string today = WriteGame("replays/today.w3g", GameOf({{"A", 0, 0x02}}));  // now
  // A negative threshold takes nothing, not even today's file.
  main_.Property->Quorvel_DeleteDays = -1;
  EXPECT_TRUE(cleaner_.Clean(main_, replays_).empty());
  EXPECT_TRUE(fs::exists(old));
  EXPECT_TRUE(fs::exists(today));
}

// CleanAtStartup cleans the folder named by the ReplaysFolder property.
TEST_F(ReplayCleanerTest, AtStartUpTheReplaysFolderIsCleanedWhileTheMainContextIsBusy) {
  const std::string old = Replay("old.w3g", kLongAgo);
  main_.Property->ReplaysFolder = replays_;
  main_.Property->Quorvel_KOP3UHA = true;
  bool busyWhenTrashed = false;
  // Records whether main_ was busy at the moment a file went to the trash.
  trash_.onTrash = [&](const std::string&) { busyWhenTrashed = main_.Busy; };
  CLog log(dir_.File("quorvel.log").c_str());
  main_.Log = &log;
  const std::vector<CleanedFile> cleaned = cleaner_.CleanAtStartup(main_);
  ASSERT_EQ(cleaned.size(), 1u);
  EXPECT_EQ(cleaned[0].action, CleanerAction::Trashed);
  // Busy is set while the cleaner works and cleared once it is done.
  EXPECT_TRUE(busyWhenTrashed);
  EXPECT_FALSE(main_.Busy);
  // A single log line naming the folder being cleaned.
  EXPECT_EQ(testsupport::LogMessages(dir_.File("quorvel.log")),
            std::vector<std::string>{"General: ReplayCleaner. Folder: " + replays_ + "\n"});
}

}  // namespace
