// Reading the standard data end to end, as the program does at start-up: the four standard
// archives written by StormLib in a game folder, a reader built from a DataReaderInfo, the
// texture decoder loaded from the program's ParserData, then ReadStandardData and the lookups.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gamedata/log.h"
#include "gamedata/mpq_binding.h"
#include "gamedata/mpq_data_reader.h"
#include "gamedata/object_catalogue.h"
#include "support/blp_writer.h"
#include "support/corpus.h"
#include "support/map_writer.h"
#include "support/mpq_writer.h"
#include "support/scoped_env.h"
#include "support/standard_archives.h"
#include "support/temp_dir.h"

namespace {

using testsupport::LogMessages;

using testsupport::ScopedEnv;

namespace fs = std::filesystem;
using testsupport::ArchiveMembers;
using testsupport::BlpImage;
using testsupport::Bytes;
using testsupport::kBaseArchive;
using testsupport::kExpansionArchive;
using testsupport::kLocalArchive;
using testsupport::kPatchArchive;
using testsupport::MpqMember;
using testsupport::StandardMembers;
using testsupport::WriteArchives;
using testsupport::WriteStandardArchivesFrom;

// --- Test helpers -------------------------------------------------------------------------------

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  // Compares whole lines, so a wanted message must carry its trailing newline, just as LogMessages
  // returns it.
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Makes this module's archive library binding unbound, whatever an earlier test left behind:
// destroying any binding unbinds the module.
void ResetBinding() {
  // Constructing the binding makes it try to bind again. What this helper relies on is the
  // destruction at the closing brace, which leaves the module unbound before SetUp makes the
  // test's own binding.
  SFMPQAPIMODULE reset;
}

// QUORVEL_PROGRAM_DIR comes from the build. SetUp requires the texture decoder libostrak.so in
// this folder, and most tests use it as the reader's data folder.
std::string ProgramDataDir() {
  return std::string(QUORVEL_PROGRAM_DIR) + "/ParserData";
}

// Small tables and texts in which every rule of the read leaves a trace.
std::map<std::string, Bytes> SyntheticFiles() {
  // Keys are archive member names with backslashes, and StandardMembers spreads them over the four
  // archives. The rows eeee (sort e2) and aaaa (sort a) must place nothing. zzzz appears only in
  // UnitAbilities.slk and HumanAbilityStrings.txt and must never become an object.
  // HumanUnitStrings.txt uses CRLF line ends, ItemStrings.txt starts with a UTF-8 byte order mark,
  // and NeutralUpgradeFunc.txt gives Rnam a Name although it is a Func file.
  return {
      {"Units\\UnitData.slk", testsupport::SlkText({{"unitID", "sort"},
                                                    {"hfoo", "a2"},
                                                    {"Hpal", "a1"},
                                                    {"htow", "a3"},
                                                    {"Hamg", "a1"},
                                                    {"Obla", "b1"},
                                                    {"ewsp", "c2"},
                                                    {"etol", "c3"},
                                                    {"Udea", "d1"},
                                                    {"nfro", "n2"},
                                                    {"ncxx", "c1x"},
                                                    {"eeee", "e2"},
                                                    {"aaaa", "a"},
                                                    {"", "a2"}})},
      {"Units\\AbilityData.slk", testsupport::SlkText({{"alias"}, {"AInv"}, {"AHhb"}, {"AHds"}})},
      {"Units\\UpgradeData.slk",
       testsupport::SlkText({{"upgradeid"}, {"Rhme"}, {"Rome"}, {"Resc"}, {"Rnsw"}, {"Rnam"}})},
      {"Units\\ItemData.slk", testsupport::SlkText({{"itemID"}, {"ratc"}, {"bspd"}})},
      {"Units\\UnitAbilities.slk",
       testsupport::SlkText(
           {{"unitAbilID", "sortAbil", "comment(s)", "auto", "abilList", "heroAbilList"},
            {"Hpal", "a1", "HeroPaladin", "_", "AInv", "AHhb,AHds,AHre,AHad"},
            {"hfoo", "a2", "footman", "_", "Adef", ""},
            {"Obla", "b1", "HeroBlademaster", "_", "", "AOwk,AOcr"},
            {"zzzz", "a1", "unknown", "_", "AInv", "AHhb"}})},
      // Read before HumanUnitStrings.txt: its name of hfoo wins.
      {"Units\\CampaignUnitStrings.txt", testsupport::TextBytes("[hfoo]\nName=Footman\n")},
      {"Units\\HumanUnitFunc.txt",
       testsupport::TextBytes(
           "[Hpal]\nArt=ReplaceableTextures\\CommandButtons\\BTNHeroPaladin.blp\n"
           "[hfoo]\nArt=ReplaceableTextures\\CommandButtons\\BTNFootman.blp\n")},
      {"Units\\HumanUnitStrings.txt",
       testsupport::TextBytes(
           "[hfoo]\r\nName=Human Footman\r\n[Hpal]\r\nName=Paladin\r\nHotkey=L\r\n"
           "[htow]\r\nname=Town Hall\r\n")},
      // A pair before the first section and a section of no known object are dropped.
      {"Units\\HumanAbilityStrings.txt",
       testsupport::TextBytes("Name=Nobody\n[AHhb]\nName=Holy Light\n[zzzz]\nName=Nobody\n")},
      {"Units\\HumanUpgradeStrings.txt",
       testsupport::TextBytes("[Rhme]\nName=Iron Forged Swords\n")},
      {"Units\\ItemStrings.txt",
       testsupport::TextBytes("\xEF\xBB\xBF[ratc]\nName=Claws of Attack +12\n")},
      {"Units\\NeutralUpgradestrings.txt", testsupport::TextBytes("[Rnsw]\nName=Sword Training\n")},
      {"Units\\OrcUpgradeStrings.txt",
       testsupport::TextBytes("[Rome]\nName=Steel Melee Weapons\n")},
      {"Units\\NightElfUpgradeStrings.txt", testsupport::TextBytes("[Resc]\nName=Sentinel\n")},
      {"Units\\NightElfUpgradeFunc.txt",
       testsupport::TextBytes(
           "[Resc]\nArt=ReplaceableTextures\\PassiveButtons\\PASBTNSentinel.blp\n")},
      {"Units\\NeutralUpgradeFunc.txt", testsupport::TextBytes("[Rnam]\nName=Coral Scales\n")},
  };
}

// A game folder of its own, a log, and this module bound to StormLib. The reader is made by each
// test from a DataReaderInfo, as the program makes it.
class StandardData : public testing::Test {
 protected:
  // Unbinding first means a binding left by an earlier test cannot hide a failure to bind here.
  // The fresh binding is held in binding_ so a test can drop it. A failed ASSERT in SetUp makes
  // gtest skip the test body, and the message names what is missing.
  void SetUp() override {
    ResetBinding();
    binding_ = std::make_unique<SFMPQAPIMODULE>();
    ASSERT_TRUE(MpqLibraryBound()) << "StormLib (" << kMpqLibraryName << ") is not installed";
    ASSERT_TRUE(fs::is_regular_file(ProgramDataDir() + "/libostrak.so"))
        << "the texture decoder is not built in " << ProgramDataDir();
    // Every per-test file lives under the temporary folder dir_, so tests never see each other's
    // archives or logs.
    gameDir_ = dir_.File("game");
    dataDir_ = ProgramDataDir();
    logPath_ = dir_.File("quorvel.log");
    // The log path is fixed before any reader exists, because MakeReader hands this log to the
    // reader and Messages reads the same file back.
    log_ = std::make_unique<CLog>(logPath_.c_str());
  }

  // The reader's archives are closed and the reader destroyed while the binding still exists. The
  // binding is dropped last, so the next test starts unbound. A test that never called MakeReader
  // has no reader to close.
  void TearDown() override {
    if (reader_) {
      reader_->CloseStandardArchives();
      reader_.reset();
    }
    binding_.reset();
  }

  // A reader of the game folder (or none) and the data folder.
  TMPQDataReader& MakeReader(bool withGameFolder = true) {
    // The info holds pointers into gameDir_, dataDir_ and log_, so tests that point dataDir_
    // elsewhere do it before calling here. A null game path makes the reader log "NO
    // DataReaderInfo war3 path" and take its archives from the data folder.
    const DataReaderInfo info{withGameFolder ? gameDir_.c_str() : nullptr, dataDir_.c_str(),
                              log_.get()};
    reader_ = std::make_unique<TMPQDataReader>(info);
    return *reader_;
  }

  // Reads the log file afresh on each call, one string per line, so it sees everything the reader
  // has written so far.
  std::vector<std::string> Messages() const { return LogMessages(logPath_); }

  // Looks the object up by id on each call and reads one property of it, so MakeReader must have
  // run first.
  const char* Property(const char* id, const char* key) {
    return GetProperty(reader_->FindObject(id), key);
  }

  testsupport::TempDir dir_;
  // Built with the fixture, before SetUp runs, so the binding made there sees kMpqLibraryVariable
  // as this ScopedEnv sets it. WithoutTheArchiveLibraryNothingIsRead sets the variable again
  // inside its own body.
  ScopedEnv library_{kMpqLibraryVariable, nullptr};
  // Held by pointer so a test can destroy the binding early and bind again under other settings.
  std::unique_ptr<SFMPQAPIMODULE> binding_;
  std::string gameDir_;
  std::string dataDir_;
  std::string logPath_;
  std::unique_ptr<CLog> log_;
  std::unique_ptr<TMPQDataReader> reader_;
};

// --- A whole read -------------------------------------------------------------------------------

TEST_F(StandardData, ReadLogsEveryStepInOrder) {
  // The log is compared as a whole, so any added, dropped or reordered line fails this test.
  // Worked numbers: the sorting lines count data rows without the title row, 3 in AbilityData.slk,
  // 5 in UpgradeData.slk and 2 in ItemData.slk. The tables are parsed between the first and second
  // war3Patch.mpq start lines, with UnitAbilities.slk last. Each archive then gets one start and
  // one end line, in the order patch, local, base, expansion.
  WriteArchives(gameDir_, StandardMembers(SyntheticFiles()));
  TMPQDataReader& reader = MakeReader();
  EXPECT_EQ(reader.ReadStandardData(), MpqOk);

  const std::string base = gameDir_ + "/";
  const std::vector<std::string> expected = {
      "MPQ reader constructor start.\n",
      "DataReaderInfo war3 path: " + gameDir_ + "\n",
      "DataReaderInfo parser data path: " + dataDir_ + "\n",
      "MPQ reader created successfully.\n",
      "MPQ Reader: read MPQ files start.\n",
      "MPQ Reader: read " + base + "war3Patch.mpq start.\n",
      "Start slk files reading...\n",
      "Processing file Units\\AbilityData.slk...\n",
      "SLK parser: start parsing data.\n",
      "SLK parser: data parsing end.\n",
      "Processing file Units\\UnitData.slk...\n",
      "SLK parser: start parsing data.\n",
      "SLK parser: data parsing end.\n",
      "Processing file Units\\UpgradeData.slk...\n",
      "SLK parser: start parsing data.\n",
      "SLK parser: data parsing end.\n",
      "Processing file Units\\ItemData.slk...\n",
      "SLK parser: start parsing data.\n",
      "SLK parser: data parsing end.\n",
      "Start sorting skills (3 total).\n",
      "End sorting.\n",
      "Start sorting units, buildings and heroes...\n",
      "End sorting units, buildings and heroes.\n",
      "Start sorting upgrades (5 total).\n",
      "End sorting.\n",
      "Start sorting items (2 total).\n",
      "End sorting.\n",
      "SLK parser: start parsing data.\n",  // Units\UnitAbilities.slk
      "SLK parser: data parsing end.\n",
      "SLK parser: free memory.\n",
      "End slk files reading...\n",
      "MPQ Reader: read " + base + "war3Patch.mpq start.\n",
      "MPQ Reader: read end (result = 4096).\n",
      "MPQ Reader: read " + base + "war3xlocal.mpq start.\n",
      "MPQ Reader: read end (result = 4096).\n",
      "MPQ Reader: read " + base + "war3.mpq start.\n",
      "MPQ Reader: read end (result = 4096).\n",
      "MPQ Reader: read " + base + "war3x.mpq start.\n",
      "MPQ Reader: read end (result = 4096).\n",
      "MPQ Reader: read MPQ files end (Result = 4096).\n",
  };
  EXPECT_EQ(Messages(), expected);
  // A successful read leaves no error code and an empty error file name.
  EXPECT_EQ(reader.ErrorCode, 0);
  EXPECT_STREQ(reader.ErrorFile, "");
}

// The expected placements line up with the sort column of UnitData.slk. Sort letter a goes with
// group 2, b with 3, c with 1, d with 4 and n with 5. Digit 1 gives a hero, 2 a unit and 3 a
// building, so htow with a3 is a building of group 2, race 1. ncxx's three-character c1x makes it
// a neutral unit. eeee's e2 and aaaa's one-letter a place nothing. Skills, upgrades and items all
// sit in group 5 with race 0.
TEST_F(StandardData, UnitTableRowsBecomeHeroesUnitsAndBuildingsOfTheirRace) {
  WriteArchives(gameDir_, StandardMembers(SyntheticFiles()));
  TMPQDataReader& reader = MakeReader();
  ASSERT_EQ(reader.ReadStandardData(), MpqOk);

  struct Placement {
    const char* id;
    int group;
    // Pointers to members let one loop check whichever list and count of a RaceGroup the entry
    // should sit in.
    ObjectEntry* RaceGroup::*list;
    uint32_t RaceGroup::*count;
    uint8_t type;
    uint8_t race;
  };
  const Placement placements[] = {
      {"Hpal", 2, &RaceGroup::Heroes, &RaceGroup::HeroCount, kObjectHero, 1},
      {"Hamg", 2, &RaceGroup::Heroes, &RaceGroup::HeroCount, kObjectHero, 1},
      {"hfoo", 2, &RaceGroup::Units, &RaceGroup::UnitCount, kObjectUnit, 1},
      {"htow", 2, &RaceGroup::Buildings, &RaceGroup::BuildingCount, kObjectBuilding, 1},
      {"Obla", 3, &RaceGroup::Heroes, &RaceGroup::HeroCount, kObjectHero, 2},
      {"ewsp", 1, &RaceGroup::Units, &RaceGroup::UnitCount, kObjectUnit, 4},
      {"etol", 1, &RaceGroup::Buildings, &RaceGroup::BuildingCount, kObjectBuilding, 4},
      {"Udea", 4, &RaceGroup::Heroes, &RaceGroup::HeroCount, kObjectHero, 8},
      {"nfro", 5, &RaceGroup::Units, &RaceGroup::UnitCount, kObjectUnit, 128},
      // A longer hero code is a neutral unit whatever its race letter.
      {"ncxx", 5, &RaceGroup::Units, &RaceGroup::UnitCount, kObjectUnit, 128},
      {"AHhb", 5, &RaceGroup::Skills, &RaceGroup::SkillCount, kObjectSkill, 0},
      {"Rhme", 5, &RaceGroup::Upgrades, &RaceGroup::UpgradeCount, kObjectUpgrade, 0},
      {"ratc", 5, &RaceGroup::Items, &RaceGroup::ItemCount, kObjectItem, 0},
  };
  for (const Placement& p : placements) {
    SCOPED_TRACE(p.id);
    const ObjectEntry* entry = reader.FindObject(p.id);
    ASSERT_NE(entry, nullptr);
    const RaceGroup& group = reader.RaceGroups[p.group];
    // The two bounds check that FindObject returns a pointer into that very list, within its first
    // count elements, not to an entry stored elsewhere.
    EXPECT_GE(entry, group.*p.list);
    EXPECT_LT(entry, group.*p.list + group.*p.count);
    EXPECT_EQ(entry->Type, p.type);
    EXPECT_EQ(entry->Race, p.race);
    // A read sets no icon. Only GetObjectIcon fills this field, as the icon tests show.
    EXPECT_EQ(entry->Icon, nullptr);
  }
  // Lookup needs the whole id: "Hpa", a prefix of Hpal, finds nothing. zzzz, present only in
  // UnitAbilities.slk, never became an object.
  for (const char* absent : {"eeee", "aaaa", "zzzz", "Hpa"}) {
    SCOPED_TRACE(absent);
    EXPECT_EQ(reader.FindObject(absent), nullptr);
  }

  // Every list sorted, with the counts of the tables.
  const auto ids = [](const ObjectEntry* entries, uint32_t count) {
    std::vector<std::string> result;
    for (uint32_t i = 0; i < count; ++i)
      result.emplace_back(entries[i].Id);
    return result;
  };
  const RaceGroup& human = reader.RaceGroups[2];
  // Lists come out in byte order of id, not table order: Hamg precedes Hpal although Hpal's row
  // comes first, and ncxx precedes nfro.
  EXPECT_EQ(ids(human.Heroes, human.HeroCount), (std::vector<std::string>{"Hamg", "Hpal"}));
  const RaceGroup& neutral = reader.RaceGroups[kNeutralGroup];
  EXPECT_EQ(ids(neutral.Units, neutral.UnitCount), (std::vector<std::string>{"ncxx", "nfro"}));
  EXPECT_EQ(ids(neutral.Skills, neutral.SkillCount),
            (std::vector<std::string>{"AHds", "AHhb", "AInv"}));
  // Byte order again: Rnam and Rnsw precede Rome because n sorts before o, whatever order the
  // table gives.
  EXPECT_EQ(ids(neutral.Upgrades, neutral.UpgradeCount),
            (std::vector<std::string>{"Resc", "Rhme", "Rnam", "Rnsw", "Rome"}));
  EXPECT_EQ(ids(neutral.Items, neutral.ItemCount), (std::vector<std::string>{"bspd", "ratc"}));
  // No heroes, units or buildings land in group 0, and the custom group stays empty after a
  // standard read.
  EXPECT_EQ(reader.RaceGroups[0].HeroCount + reader.RaceGroups[0].UnitCount +
                reader.RaceGroups[0].BuildingCount,
            0u);
  EXPECT_EQ(reader.RaceGroups[kCustomGroup].UnitCount, 0u);
}

// The case table pins which text supplies each value, and for some which archive, as the trailing
// comments note.
TEST_F(StandardData, TextsGiveNamesAndArtAndTheUnitAbilitiesAreAttached) {
  WriteArchives(gameDir_, StandardMembers(SyntheticFiles()));
  MakeReader();
  ASSERT_EQ(reader_->ReadStandardData(), MpqOk);

  struct Expected {
    const char* id;
    const char* key;
    const char* value;  // null: the entry has no such property
  };
  const Expected cases[] = {
      {"Hpal", "Name", "Paladin"},
      {"Hpal", "Art", "ReplaceableTextures\\CommandButtons\\BTNHeroPaladin.blp"},
      {"Hpal", "Hotkey", nullptr},  // only "Name" and "Art" are kept
      {"hfoo", "Name", "Footman"},  // the first text that names it wins
      {"htow", "Name", nullptr},    // "name" in lower case is not "Name"
      {"htow", "name", nullptr},
      {"AHhb", "Name", "Holy Light"},
      {"Rhme", "Name", "Iron Forged Swords"},
      {"ratc", "Name", "Claws of Attack +12"},
      {"Rnsw", "Name", "Sword Training"},                                          // war3xlocal.mpq
      {"Rome", "Name", "Steel Melee Weapons"},                                     // war3xlocal.mpq
      {"Resc", "Name", "Sentinel"},                                                // war3xlocal.mpq
      {"Resc", "Art", "ReplaceableTextures\\PassiveButtons\\PASBTNSentinel.blp"},  // war3.mpq
      {"Rnam", "Name", "Coral Scales"},                                            // war3x.mpq
      {"AInv", "Name", nullptr},
      {"Hpal", "abilList", "AInv"},
      {"Hpal", "heroAbilList", "AHhb,AHds,AHre,AHad"},
      {"hfoo", "abilList", nullptr},  // a row without a hero ability list adds nothing
      {"Obla", "abilList", nullptr},  // an empty ability list is not added
      {"Obla", "heroAbilList", "AOwk,AOcr"},
  };
  for (const Expected& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.key);
    ASSERT_NE(reader_->FindObject(c.id), nullptr);
    const char* value = Property(c.id, c.key);
    if (c.value == nullptr) {
      // The value is streamed only when the check fails, that is, when a property was found that
      // should not exist.
      EXPECT_EQ(value, nullptr) << value;
    } else {
      ASSERT_NE(value, nullptr);
      EXPECT_STREQ(value, c.value);
    }
  }
}

// The section of a text ends with its file: pairs at the top of the next file belong to no
// object, not to the last one of the file before.
TEST_F(StandardData, PairsBeforeTheFirstSectionOfAFileBelongToNoObject) {
  // Starts from the full synthetic set and replaces or adds only the two texts under test.
  std::map<std::string, Bytes> files = SyntheticFiles();
  // Read right after CampaignUnitStrings.txt, which ends in the section of hfoo; hfoo's own Art
  // comes later, from HumanUnitFunc.txt.
  files["Units\\CommandStrings.txt"] = testsupport::TextBytes("Art=Wrong.blp\n[Hpal]\nHotkey=P\n");
  // In war3xlocal.mpq after NeutralUpgradestrings.txt ([Rnsw], which has no Art).
  files["Units\\OrcUpgradeStrings.txt"] =
      testsupport::TextBytes("Art=Wrong.blp\n[Rome]\nName=Steel Melee Weapons\n");
  WriteArchives(gameDir_, StandardMembers(files));
  MakeReader();
  ASSERT_EQ(reader_->ReadStandardData(), MpqOk);

  // The stray Art=Wrong.blp at the top of CommandStrings.txt did not land on hfoo, even though
  // hfoo's section was the last one open in the file read just before.
  EXPECT_STREQ(Property("hfoo", "Art"), "ReplaceableTextures\\CommandButtons\\BTNFootman.blp");
  // Rnsw ends NeutralUpgradestrings.txt, so it is the entry the stray pair at the top of the next
  // local text would have reached.
  EXPECT_EQ(Property("Rnsw", "Art"), nullptr);
  // The stray pair does not stop the rest of OrcUpgradeStrings.txt from being read.
  EXPECT_STREQ(Property("Rome", "Name"), "Steel Melee Weapons");
}

// --- A text that cannot be read -----------------------------------------------------------------

TEST_F(StandardData, MissingLocalTextStopsTheReadAndKeepsWhatWasRead) {
  // Only war3xlocal.mpq loses the text. The copies added to the other three archives carry a
  // different name, so any use of them would show in Rome's Name.
  ArchiveMembers members = StandardMembers(SyntheticFiles());
  std::vector<MpqMember>& local = members[kLocalArchive];
  const std::string missing = "Units\\OrcUpgradeStrings.txt";
  local.erase(std::remove_if(local.begin(), local.end(),
                             [&](const MpqMember& m) { return m.name == missing; }),
              local.end());
  // Copies in the other archives must not stand in for it.
  for (const char* archive : {kPatchArchive, kBaseArchive, kExpansionArchive})
    members[archive].push_back({missing, testsupport::TextBytes("[Rome]\nName=Wrong Archive\n")});
  WriteArchives(gameDir_, members);
  TMPQDataReader& reader = MakeReader();

  // The read stops with MpqFileMissing and records the member name it lacked in ErrorFile.
  EXPECT_EQ(reader.ReadStandardData(), MpqFileMissing);
  EXPECT_EQ(reader.ErrorCode, 4098);
  EXPECT_STREQ(reader.ErrorFile, "Units\\OrcUpgradeStrings.txt");

  const std::vector<std::string> messages = Messages();
  const std::string base = gameDir_ + "/";
  const std::string localStart = "MPQ Reader: read " + base + "war3xlocal.mpq start.\n";
  // From the local archive's start line on, the log must hold exactly these three lines. The local
  // read ends with the error and the whole read ends right after it.
  const auto from = std::find(messages.begin(), messages.end(), localStart);
  ASSERT_NE(from, messages.end());
  EXPECT_EQ(std::vector<std::string>(from, messages.end()),
            (std::vector<std::string>{localStart, "MPQ Reader: read end (result = 4098).\n",
                                      "MPQ Reader: read MPQ files end (Result = 4098).\n"}));
  EXPECT_FALSE(Contains(messages, "MPQ Reader: read " + base + "war3.mpq start.\n"));
  EXPECT_FALSE(Contains(messages, "MPQ Reader: read " + base + "war3x.mpq start.\n"));

  // Tables, the patch texts and the local text before the missing one stay; nothing after it.
  EXPECT_NE(reader.FindObject("Rome"), nullptr);
  // Texts read before war3xlocal.mpq and the lists from UnitAbilities.slk remain after the
  // failure.
  EXPECT_STREQ(Property("Hpal", "Name"), "Paladin");
  EXPECT_STREQ(Property("Hpal", "heroAbilList"), "AHhb,AHds,AHre,AHad");
  // NeutralUpgradestrings.txt is read before the missing text in war3xlocal.mpq, so its name
  // stays.
  EXPECT_STREQ(Property("Rnsw", "Name"), "Sword Training");
  EXPECT_EQ(Property("Rome", "Name"), nullptr);
  EXPECT_EQ(Property("Resc", "Name"), nullptr);  // the local text after the missing one
  EXPECT_EQ(Property("Resc", "Art"), nullptr);   // war3.mpq is not read
  EXPECT_EQ(Property("Rnam", "Name"), nullptr);  // nor war3x.mpq
}

// --- No archive library -------------------------------------------------------------------------

TEST_F(StandardData, WithoutTheArchiveLibraryNothingIsRead) {
  // Archives are written first. The fixture's binding is then dropped, and a new one is made while
  // kMpqLibraryVariable names a file that does not exist, so the module stays unbound for the
  // read.
  WriteArchives(gameDir_, StandardMembers(SyntheticFiles()));
  binding_.reset();
  ScopedEnv missing(kMpqLibraryVariable, dir_.File("no-such-library.so.9").c_str());
  SFMPQAPIMODULE binding;  // binds nothing: the library named does not exist
  ASSERT_FALSE(MpqLibraryBound());

  TMPQDataReader& reader = MakeReader();
  // The read gives up at once with MpqNoLibrary.
  EXPECT_EQ(reader.ReadStandardData(), MpqNoLibrary);
  const std::vector<std::string> expected = {
      "MPQ reader constructor start.\n",
      "DataReaderInfo war3 path: " + gameDir_ + "\n",
      "DataReaderInfo parser data path: " + dataDir_ + "\n",
      "MPQ reader created successfully.\n",
      "MPQ Reader: read MPQ files start.\n",
      "Cant init MPQ library.\n",
  };
  // The log ends with the failure line, right after the read's start line.
  EXPECT_EQ(Messages(), expected);
  EXPECT_EQ(reader.PatchArchivePath, "");  // no archive was even looked for
  EXPECT_EQ(reader.PatchArchive, nullptr);
  EXPECT_EQ(reader.FindObject("Hpal"), nullptr);
  // No table was parsed, so even the skill list is empty.
  EXPECT_EQ(reader.RaceGroups[kNeutralGroup].SkillCount, 0u);
}

// --- No game folder -----------------------------------------------------------------------------

// The program's second attempt: a reader without a game folder reads the archives that lie in its
// data folder.
TEST_F(StandardData, ReaderWithoutAGameFolderReadsTheDataFolder) {
  // The data folder moves into the temporary folder before MakeReader, so the info points at it.
  // The archives go there, and the decoder is linked in because the reader loads the decoder from
  // its data folder.
  dataDir_ = dir_.File("ParserData");
  WriteArchives(dataDir_, StandardMembers(SyntheticFiles()));
  fs::create_symlink(ProgramDataDir() + "/libostrak.so", dataDir_ + "/libostrak.so");
  TMPQDataReader& reader = MakeReader(/*withGameFolder=*/false);

  EXPECT_EQ(reader.ReadStandardData(), MpqOk);
  // Both archive paths are built from the data folder and the archive name, joined by one slash.
  EXPECT_EQ(reader.PatchArchivePath, dataDir_ + "/war3Patch.mpq");
  EXPECT_EQ(reader.BaseArchivePath, dataDir_ + "/war3.mpq");
  EXPECT_STREQ(Property("Hpal", "Name"), "Paladin");
  EXPECT_STREQ(Property("Rnam", "Name"), "Coral Scales");
  const std::vector<std::string> messages = Messages();
  ASSERT_GE(messages.size(), 4u);
  // Message 0 is the constructor's start line; message 1 notes the missing game path.
  EXPECT_EQ(messages[1], "NO DataReaderInfo war3 path\n");
  EXPECT_EQ(messages[2], "DataReaderInfo parser data path: " + dataDir_ + "\n");
  // The linked decoder was found, so no load failure is logged.
  EXPECT_FALSE(Contains(messages, "Cant load blp parser dll\n"));
}

// --- Icons --------------------------------------------------------------------------------------

BlpImage Icon(uint32_t width, uint32_t height) {
  // The image has 4 bytes per pixel, filled with i*13 modulo 256. For example, 32×16 gives 2048
  // bytes starting 0, 13, 26. The icon test checks the sizes, not the pixels.
  BlpImage image{width, height, 4, Bytes(size_t{width} * height * 4)};
  for (size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = static_cast<uint8_t>(i * 13);
  return image;
}

TEST_F(StandardData, IconsAreDecodedOnceFromTheArtImage) {
  const std::string art = "ReplaceableTextures\\CommandButtons\\BTNHeroPaladin.blp";
  ArchiveMembers members = StandardMembers(SyntheticFiles());
  // Images are looked up in war3.mpq before war3Patch.mpq: the sizes tell which was used.
  members[kBaseArchive].push_back({art, testsupport::WriteBlp1({Icon(32, 16)})});
  members[kPatchArchive].push_back({art, testsupport::WriteBlp1({Icon(64, 64)})});
  WriteArchives(gameDir_, members);
  TMPQDataReader& reader = MakeReader();
  ASSERT_EQ(reader.ReadStandardData(), MpqOk);

  // GetObjectIcon returns the address of a cell holding the decoded bitmap, and the entry's Icon
  // field is that same cell, as the last check shows.
  void** cell = reader.GetObjectIcon("Hpal");
  ASSERT_NE(cell, nullptr);
  ASSERT_NE(*cell, nullptr);
  const auto* bitmap = static_cast<const BlpBitmap*>(*cell);
  // 32×16 is the war3.mpq copy; the patch copy would have been 64×64.
  EXPECT_EQ(bitmap->Width, 32u);
  EXPECT_EQ(bitmap->Height, 16u);
  // The decoded bitmap has 32 bits per pixel.
  EXPECT_EQ(bitmap->BitsPerPixel, 32u);
  EXPECT_EQ(reader.FindObject("Hpal")->Icon, cell);

  // The second request reads nothing: the image buffer keeps what was put there.
  std::memset(reader.ImageBuffer.get(), 0xA5, TMPQDataReader::kImageBufferSize);
  EXPECT_EQ(reader.GetObjectIcon("Hpal"), cell);
  EXPECT_EQ(reader.ImageBuffer[0], 0xA5);
  EXPECT_EQ(reader.ImageBuffer[TMPQDataReader::kImageBufferSize - 1], 0xA5);
}

// A data folder without the texture decoder: the read goes on, and icons have no bitmap.
TEST_F(StandardData, MissingDecoderIsLoggedAndLeavesIconsEmpty) {
  // Archives stay in the game folder; only the data folder is swapped for an empty one, so the
  // decoder cannot be loaded.
  const std::string art = "ReplaceableTextures\\CommandButtons\\BTNHeroPaladin.blp";
  ArchiveMembers members = StandardMembers(SyntheticFiles());
  members[kBaseArchive].push_back({art, testsupport::WriteBlp1({Icon(32, 16)})});
  WriteArchives(gameDir_, members);
  dataDir_ = dir_.File("ParserData");
  fs::create_directories(dataDir_);
  TMPQDataReader& reader = MakeReader();

  EXPECT_EQ(reader.ReadStandardData(), MpqOk);
  const std::vector<std::string> messages = Messages();
  // Messages 0 to 3 come from the constructor and message 4 is the read's start. The decoder
  // failure comes at 5, before the patch archive is opened.
  ASSERT_GE(messages.size(), 7u);
  EXPECT_EQ(messages[4], "MPQ Reader: read MPQ files start.\n");
  EXPECT_EQ(messages[5], "Cant load blp parser dll\n");
  EXPECT_EQ(messages[6], "MPQ Reader: read " + gameDir_ + "/war3Patch.mpq start.\n");
  EXPECT_EQ(reader.ParseBlpData, nullptr);
  EXPECT_STREQ(Property("Hpal", "Name"), "Paladin");

  // With no decoder the icon is null. ErrorFile stays empty because the image itself was found.
  EXPECT_EQ(reader.GetObjectIcon("Hpal"), nullptr);
  EXPECT_STREQ(reader.ErrorFile, "");  // the image was found and read, just not decoded
}

TEST_F(StandardData, ObjectsWithoutAReadableIconGiveNull) {
  WriteArchives(gameDir_, StandardMembers(SyntheticFiles()));
  TMPQDataReader& reader = MakeReader();
  ASSERT_EQ(reader.ReadStandardData(), MpqOk);
  // The buffer is marked so the checks can tell a request that reads an image from one that does
  // not.
  std::memset(reader.ImageBuffer.get(), 0xA5, TMPQDataReader::kImageBufferSize);

  // Two rounds show that a failure is not cached: the second request behaves exactly as the first.
  for (int request = 1; request <= 2; ++request) {
    SCOPED_TRACE(request);
    // No "Art": nothing is read.
    EXPECT_EQ(reader.GetObjectIcon("htow"), nullptr);
    EXPECT_EQ(reader.GetObjectIcon("xxxx"), nullptr);
    EXPECT_EQ(reader.ImageBuffer[0], 0xA5);
    // An "Art" image that no archive holds is looked for again on every request.
    std::memset(reader.ErrorFile, 0, sizeof reader.ErrorFile);
    EXPECT_EQ(reader.GetObjectIcon("hfoo"), nullptr);
    EXPECT_STREQ(reader.ErrorFile, "ReplaceableTextures\\CommandButtons\\BTNFootman.blp");
    // A failed image lookup leaves the entry's Icon unset.
    EXPECT_EQ(reader.FindObject("hfoo")->Icon, nullptr);
  }
}

// --- The game's own tables and texts ------------------------------------------------------------

TEST_F(StandardData, CorpusEnglishDataNamesTheGameObjects) {
  // Needs the shared corpus; without it the test is skipped rather than failed.
  const std::string corpus = testsupport::CorpusDir();
  if (corpus.empty())
    GTEST_SKIP() << "no corpus folder (../shared/corpus): the game's own tables are not read";
  // The archives are built from the game's own Units tables and texts, so every expected value
  // below is the real data's.
  WriteStandardArchivesFrom(corpus + "/w3x2lni/enUS-1.27.1/Units", gameDir_);
  TMPQDataReader& reader = MakeReader();

  // On failure, the message shows the file the read lacked.
  ASSERT_EQ(reader.ReadStandardData(), MpqOk) << reader.ErrorFile;
  EXPECT_STREQ(reader.ErrorFile, "");  // every table was there too

  const ObjectEntry* paladin = reader.FindObject("Hpal");
  ASSERT_NE(paladin, nullptr);
  EXPECT_EQ(paladin->Type, kObjectHero);
  EXPECT_EQ(paladin->Race, 1);
  EXPECT_STREQ(GetProperty(paladin, "Name"), "Paladin");
  EXPECT_STREQ(GetProperty(paladin, "Art"),
               "ReplaceableTextures\\CommandButtons\\BTNHeroPaladin.blp");
  const char* heroAbilities = GetProperty(paladin, "heroAbilList");
  ASSERT_NE(heroAbilities, nullptr);
  // Checks only that AHhb is among the paladin's hero abilities, not the whole list.
  EXPECT_NE(std::string(heroAbilities).find("AHhb"), std::string::npos) << heroAbilities;

  struct Fact {
    const char* id;
    uint8_t type;
    uint8_t race;
    const char* name;  // null: not checked
  };
  const Fact facts[] = {
      {"hfoo", kObjectUnit, 1, "Footman"},
      {"htow", kObjectBuilding, 1, "Town Hall"},
      {"AHhb", kObjectSkill, 0, "Holy Light"},
      {"ratc", kObjectItem, 0, "Claws of Attack +12"},
      {"Rhme", kObjectUpgrade, 0, "Iron Forged Swords,Steel Forged Swords,Mithril Forged Swords"},
      // Named by war3xlocal.mpq.
      {"Rome", kObjectUpgrade, 0,
       "Steel Melee Weapons,Thorium Melee Weapons,Arcanite Melee Weapons"},
  };
  // Upgrades with levels hold all level names in one comma-joined Name value, as Rhme and Rome
  // show.
  for (const Fact& f : facts) {
    SCOPED_TRACE(f.id);
    const ObjectEntry* entry = reader.FindObject(f.id);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Type, f.type);
    EXPECT_EQ(entry->Race, f.race);
    EXPECT_STREQ(GetProperty(entry, "Name"), f.name);
  }
  // Icon paths from war3.mpq and war3x.mpq.
  EXPECT_STREQ(Property("Resm", "Art"),
               "ReplaceableTextures\\CommandButtons\\BTNStrengthOfTheMoon.blp,"
               "ReplaceableTextures\\CommandButtons\\BTNImprovedStrengthOfTheMoon.blp,"
               "ReplaceableTextures\\CommandButtons\\BTNAdvancedStrengthOfTheMoon.blp");
  EXPECT_STREQ(Property("Rgfo", "Art"),
               "ReplaceableTextures\\CommandButtons\\BTNGlyph.blp,"
               "ReplaceableTextures\\CommandButtons\\BTNGlyph.blp,"
               "ReplaceableTextures\\CommandButtons\\BTNGlyph.blp");

  // One entry per table row (the B record counts the title row too).
  const RaceGroup& neutral = reader.RaceGroups[kNeutralGroup];
  // These are exact counts of the real tables, so any change to the corpus or to how rows are
  // counted moves them.
  EXPECT_EQ(neutral.SkillCount, 803u);
  EXPECT_EQ(neutral.UpgradeCount, 89u);
  EXPECT_EQ(neutral.ItemCount, 273u);
}

}  // namespace
