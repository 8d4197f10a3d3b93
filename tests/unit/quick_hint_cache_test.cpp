// The quick-information cache of the file browser on cache files of the tests' own, and the
// quick information of replays opened with the real libvantrel.so.
#include "services/browser/quick_hint_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/services_fixture.h"
#include "support/temp_dir.h"

namespace {

using testsupport::Bytes;
using testsupport::TempDir;

// Gives distinct names replay0.w3g, replay1.w3g and so on for the rotation tests.
std::string Name(int i) {
  return "replay" + std::to_string(i) + ".w3g";
}

class QuickHintCacheTest : public ::testing::Test {
 protected:
  // Writes the text as the cache file in the temporary folder and returns its path for Load.
  std::string WriteCache(const std::string& text) const {
    return dir_.Write(kQuickHintFileName, Bytes(text.begin(), text.end()));
  }
  TempDir dir_;
  QuickHintCache cache_;
};

TEST_F(QuickHintCacheTest, WithoutAFileLookUpsGiveTheNameAndNothingIsWritten) {
  const std::string path = dir_.File(kQuickHintFileName);
  EXPECT_FALSE(cache_.Load(path));
  EXPECT_FALSE(cache_.HasFile());
  // With no file loaded, Insert stores nothing, so the look-up gives the bare name.
  cache_.Insert("a.w3g", "Карта: x");
  EXPECT_EQ(cache_.LookUp("a.w3g"), "a.w3g");
  // "NULL", the text of unused entries, is not matched as a name.
  EXPECT_EQ(cache_.LookUp("NULL"), "NULL");
  EXPECT_FALSE(cache_.Save());
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(QuickHintCacheTest, AFolderUnderTheFileNameIsNoCache) {
  std::filesystem::create_directory(dir_.File(kQuickHintFileName));
  EXPECT_FALSE(cache_.Load(dir_.File(kQuickHintFileName)));
  EXPECT_EQ(cache_.LookUp("a.w3g"), "a.w3g");
  EXPECT_FALSE(cache_.Save());
}

TEST_F(QuickHintCacheTest, TheFirstEntryOfANameAnswersAndLetterCaseCounts) {
  ASSERT_TRUE(
      cache_.Load(WriteCache("[qhint]\r\n"
                             "defaultN=3\r\n"
                             "FileName0=other.w3g\r\nHint0=Карта: A\r\n"
                             "FileName1=same.w3g\r\nHint1=Карта: B<br>Тип: Ladder\r\n"
                             "FileName2=same.w3g\r\nHint2=Карта: C\r\n")));
  EXPECT_EQ(cache_.Counter(), 3);
  // Two replays of one name in different folders share the first entry's text.
  EXPECT_EQ(cache_.LookUp("same.w3g"), "same.w3g<br>Карта: B<br>Тип: Ladder");
  EXPECT_EQ(cache_.LookUp("SAME.w3g"), "SAME.w3g");
  EXPECT_EQ(cache_.LookUp("unknown.w3g"), "unknown.w3g");
  // Entries the file does not name keep the default texts.
  EXPECT_EQ(cache_.At(3).FileName, "NULL");
  // Index 49 is the last entry; the rotation tests below go round modulo 50.
  EXPECT_EQ(cache_.At(49).Hint, "NULL");
}

TEST_F(QuickHintCacheTest, EntriesAreReusedInStrictRotationTheOldestFirst) {
  // With defaultN=37, the first insert lands at index 37.
  ASSERT_TRUE(cache_.Load(WriteCache("[qhint]\ndefaultN=37\n")));
  // The entry written next is the one after the last written (counter - 1 = 36).
  std::vector<int> replaced;
  for (int i = 0; i < 100; ++i) {
    cache_.Insert(Name(i), "text " + std::to_string(i));
    // Scans every entry to find where the new name went.
    for (int index = 0; index < QuickHintCache::kEntryCount; ++index) {
      if (cache_.At(index).FileName == Name(i)) replaced.push_back(index);
    }
  }
  ASSERT_EQ(replaced.size(), 100u);
  // No entry is replaced twice before all others were, and the order goes round.
  EXPECT_EQ(std::set<int>(replaced.begin(), replaced.begin() + 50).size(), 50u);
  for (int i = 0; i < 100; ++i)
    EXPECT_EQ(replaced[static_cast<size_t>(i)], (37 + i) % 50) << i;
  // After 100 inserts the oldest kept is the 51st: it is the next to go.
  EXPECT_EQ(cache_.LookUp(Name(50)), Name(50) + "<br>text 50");
  EXPECT_EQ(cache_.LookUp(Name(49)), Name(49));
  cache_.Insert("next.w3g", "n");
  EXPECT_EQ(cache_.LookUp(Name(50)), Name(50));
  EXPECT_EQ(cache_.LookUp(Name(51)), Name(51) + "<br>text 51");
}

TEST_F(QuickHintCacheTest, FiftyInsertsFromAFreshFileFillTheEntriesInOrder) {
  // An empty file still loads, with the counter at 0.
  ASSERT_TRUE(cache_.Load(WriteCache("")));
  for (int i = 0; i < 50; ++i)
    cache_.Insert(Name(i), "t");
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(cache_.At(i).FileName, Name(i));
  // The fiftieth insert wraps the counter from 50 back to 0.
  EXPECT_EQ(cache_.Counter(), 0);
  cache_.Insert("late.w3g", "t");
  EXPECT_EQ(cache_.At(0).FileName, "late.w3g");
  EXPECT_EQ(cache_.Counter(), 1);
}

TEST_F(QuickHintCacheTest, AKnownPairIsNotStoredTwiceButANewTextIs) {
  ASSERT_TRUE(cache_.Load(WriteCache("")));
  cache_.Insert("a.w3g", "one");
  // The exact pair is already stored, so the second insert does nothing and the counter stays at
  // 1.
  cache_.Insert("a.w3g", "one");
  EXPECT_EQ(cache_.Counter(), 1);
  cache_.Insert("a.w3g", "two");
  EXPECT_EQ(cache_.Counter(), 2);
  EXPECT_EQ(cache_.At(1).Hint, "two");
  // The look-up still answers with the first entry of the name.
  EXPECT_EQ(cache_.LookUp("a.w3g"), "a.w3g<br>one");
}

TEST_F(QuickHintCacheTest, WhileBusyNothingIsLookedUpOrStored) {
  ASSERT_TRUE(cache_.Load(WriteCache("[qhint]\nFileName0=a.w3g\nHint0=x\n")));
  // While busy, LookUp gives only the name and Insert stores nothing.
  cache_.SetBusy(true);
  EXPECT_EQ(cache_.LookUp("a.w3g"), "a.w3g");
  cache_.Insert("b.w3g", "y");
  cache_.SetBusy(false);
  EXPECT_EQ(cache_.Counter(), 0);
  EXPECT_EQ(cache_.LookUp("b.w3g"), "b.w3g");
  EXPECT_EQ(cache_.LookUp("a.w3g"), "a.w3g<br>x");
}

TEST_F(QuickHintCacheTest, ACounterOutsideTheRotationStartsItAgain) {
  // -5 lies below the range, 50 and 77 lie at or above it, and "x" is not a number; each one
  // resets the counter to 0.
  for (const char* counter : {"-5", "50", "77", "x"}) {
    QuickHintCache cache;
    ASSERT_TRUE(cache.Load(WriteCache(std::string("[qhint]\ndefaultN=") + counter + "\n")));
    EXPECT_EQ(cache.Counter(), 0) << counter;
    cache.Insert("a.w3g", "t");
    EXPECT_EQ(cache.At(0).FileName, "a.w3g") << counter;
  }
}

TEST_F(QuickHintCacheTest, SaveWritesTheEntriesThenTheCounterAndKeepsTheRest) {
  const std::string path = WriteCache("; the browser's cache\n[other]\nkey=value\n");
  ASSERT_TRUE(cache_.Load(path));
  cache_.Insert("a.w3g", "Карта: M<br>Тип: Ladder");
  // Stored line breaks cannot stay on one line: "\r\n" is saved as two spaces.
  cache_.Insert("b.w3g", "line\r\nbreak");
  ASSERT_TRUE(cache_.Save());

  const std::string text = testsupport::ReadText(path);
  // The section is appended after the file's other lines; rfind with position 0 makes this a
  // prefix check.
  EXPECT_EQ(text.rfind("; the browser's cache\n[other]\nkey=value\n[qhint]\n"
                       "FileName0=a.w3g\nHint0=Карта: M<br>Тип: Ladder\n"
                       "FileName1=b.w3g\nHint1=line  break\n"
                       "FileName2=NULL\nHint2=NULL\n",
                       0),
            0u)
      << text;
  // defaultN is written last, after all 50 pairs, and holds 2 after two inserts.
  EXPECT_NE(text.find("FileName49=NULL\nHint49=NULL\ndefaultN=2\n"), std::string::npos) << text;

  // A fresh cache reads the saved file back, counter and texts alike.
  QuickHintCache again;
  ASSERT_TRUE(again.Load(path));
  EXPECT_EQ(again.Counter(), 2);
  EXPECT_EQ(again.LookUp("a.w3g"), "a.w3g<br>Карта: M<br>Тип: Ladder");
  EXPECT_EQ(again.LookUp("b.w3g"), "b.w3g<br>line  break");
}

class QuickInfoTextTest : public testsupport::ServicesTest {};

TEST_F(QuickInfoTextTest, TheTextOfAnAnalysedReplay) {
  const std::string path =
      WriteGame("game.w3g", testsupport::GameOf({{"A", 0, 0x02}, {"B", 1, 0x01}}),
                testsupport::HeaderOf(22, 3725000));
  ASSERT_TRUE(FullOpen(main_, path));
  // The text below is only checked for a replay whose analysis succeeded.
  ASSERT_FALSE(main_.ParseFailed);
  EXPECT_EQ(QuickInfoText(main_),
            "Карта: Maps\\FrozenThrone\\(2)EchoIsles.w3x<br>Тип: " + main_.GameTypeText +
                "<br>Версия:1.22<br>Продолжительность:1:2:5<br>Число игроков: 2<br>"
                "A (Orc)-vs-B (Hum)");
  EXPECT_FALSE(main_.GameTypeText.empty());

  ReleaseResult(main_);
  // Once the result is released, no quick information is left, so the text is empty.
  EXPECT_EQ(QuickInfoText(main_), "");
}

}  // namespace
