// The objects of a replay's map read into the custom group: map files written by StormLib in a
// game folder and a data folder, a reader built from a DataReaderInfo with the standard data
// read first (as the program does), the texture decoder loaded from the program's ParserData.
// Also the case-insensitive lookup of map paths that the read relies on.
#include <fcntl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gamedata/log.h"
#include "gamedata/memory_manager.h"
#include "gamedata/mpq_binding.h"
#include "gamedata/mpq_data_reader.h"
#include "gamedata/object_catalogue.h"
#include "gamedata/object_editor.h"
#include "platform/path_resolve.h"
#include "support/blp_writer.h"
#include "support/byte_writer.h"
#include "support/corpus.h"
#include "support/map_writer.h"
#include "support/mpq_writer.h"
#include "support/scoped_env.h"
#include "support/standard_archives.h"
#include "support/temp_dir.h"

namespace {

using testsupport::LogMessages;

using testsupport::EditorFile;
using testsupport::Minimap;
using testsupport::Rename;
using testsupport::UnitRow;

using testsupport::ScopedEnv;

namespace fs = std::filesystem;
using testsupport::BlpImage;
using testsupport::Bytes;
using testsupport::ByteWriter;
using testsupport::MpqMember;

// A null cell gives null; otherwise the cell is dereferenced, so the reader's MinimapImage (a
// pointer to a pointer) yields the decoded bitmap or null when nothing was decoded.
const BlpBitmap* Bitmap(void** cell) {
  return cell != nullptr ? static_cast<const BlpBitmap*>(*cell) : nullptr;
}

// The program's data folder, built from the build-time QUORVEL_PROGRAM_DIR; the fixture expects
// the texture decoder libostrak.so to have been built into it.
std::string ProgramDataDir() {
  return std::string(QUORVEL_PROGRAM_DIR) + "/ParserData";
}

// --- Map paths as the game records them ----------------------------------------------------------

TEST(PathResolveTest, ComponentsMatchIgnoringLetterCaseAndNeverLeaveTheFolder) {
  // A fresh temporary folder: "Game" is the folder paths are resolved against, and outside.w3x
  // lies beside it so that paths escaping the folder have a real file to reach.
  testsupport::TempDir dir;
  const std::string game = dir.File("Game") + "/";
  fs::create_directories(game + "Maps/FrozenThrone");
  fs::create_directories(game + "Maps/Pair");
  dir.Write("Game/Maps/FrozenThrone/(2)EchoIsles.w3x", testsupport::TextBytes("map"));
  // Dup.w3x and dup.w3x differ only in letter case, so the lookup has two candidates; this needs a
  // file system that keeps both.
  dir.Write("Game/Maps/Pair/Dup.w3x", testsupport::TextBytes("upper"));
  dir.Write("Game/Maps/Pair/dup.w3x", testsupport::TextBytes("lower"));
  dir.Write("outside.w3x", testsupport::TextBytes("map"));
  const std::string echo = game + "Maps/FrozenThrone/(2)EchoIsles.w3x";

  // Each path as a replay might record it (backslashes, any case), with the full path the lookup
  // must return.
  const struct {
    std::string relative;
    std::string expected;  // "" for not found
  } cases[] = {
      {"Maps\\FrozenThrone\\(2)EchoIsles.w3x", echo},
      {"MAPS\\frozenthrone\\(2)ECHOISLES.W3X", echo},
      {"maps/FrozenThrone/(2)echoisles.w3x", echo},
      {"Maps\\.\\FrozenThrone\\\\(2)EchoIsles.w3x", echo},
      {"Maps\\Pair\\dup.w3x", game + "Maps/Pair/dup.w3x"},  // the exact name wins
      {"Maps\\Pair\\DUP.W3X", game + "Maps/Pair/Dup.w3x"},  // else the first by byte order
      {"Maps\\FrozenThrone", ""},                           // a folder is no map
      {"Maps\\FrozenThrone\\(2)EchoIsles.w3x\\x", ""},
      {"Maps\\FrozenThrone\\Missing.w3x", ""},
      {"..\\outside.w3x", ""},
      {"Maps\\..\\..\\outside.w3x", ""},
      {dir.File("outside.w3x"), ""},
      {"\\outside.w3x", ""},
      {"C:\\outside.w3x", ""},
      {"c:outside.w3x", ""},
      {std::string("Maps\\FrozenThrone\\(2)EchoIsles.w3x\0junk", 40), ""},
      {"", ""},
  };
  // SCOPED_TRACE puts the failing path into the message, since all cases share one EXPECT.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.relative);
    // The result is the real path on disk with the file's own letter case, not the case of the
    // request, or "" when nothing matches.
    EXPECT_EQ(platform::ResolvePathIgnoringCase(game, c.relative), c.expected);
  }
  // The folder may be given without its '/'; with no folder nothing is found.
  EXPECT_EQ(
      platform::ResolvePathIgnoringCase(dir.File("Game"), "maps\\frozenthrone\\(2)echoisles.w3x"),
      echo);
  // An empty folder finds nothing even though outside.w3x exists relative to the working folder.
  EXPECT_EQ(platform::ResolvePathIgnoringCase("", "outside.w3x"), "");
  // ToSlashPath only turns backslashes into slashes and keeps the letter case.
  EXPECT_EQ(platform::ToSlashPath("Maps\\FrozenThrone\\(2)EchoIsles.w3x"),
            "Maps/FrozenThrone/(2)EchoIsles.w3x");
}

// --- Reading maps --------------------------------------------------------------------------------

// Makes the module unbound whatever an earlier test left behind.
void ResetBinding() {
  // The object exists only until the function returns; going by the comment above, it is its
  // construction and destruction that leave the module unbound, so SetUp's next binding is this
  // test's own.
  SFMPQAPIMODULE reset;
}

// Each test gets its own temporary game folder with four standard archives, a data folder holding
// a link to the texture decoder, a log, and a reader whose standard data is already read.
class CustomMapDataTest : public testing::Test {
 protected:
  void SetUp() override {
    // A precondition, not a test result: without the decoder every minimap check below would fail
    // for an unrelated reason.
    ASSERT_TRUE(fs::is_regular_file(ProgramDataDir() + "/libostrak.so"))
        << "the texture decoder is built with the tests";
    // Unbinding first and binding afterwards makes MpqLibraryBound report this fixture's binding
    // rather than one left by an earlier test.
    ResetBinding();
    binding_ = std::make_unique<SFMPQAPIMODULE>();
    // StormLib must be installed under kMpqLibraryName; library_ has cleared kMpqLibraryVariable,
    // so no override is in force.
    ASSERT_TRUE(MpqLibraryBound()) << "StormLib (" << kMpqLibraryName << ") is not installed";
    fs::create_directories(game_ + "/Maps");
    fs::create_directories(data_ + "/Maps");
    // A symbolic link puts the decoder in the data folder, where the reader looks for it, without
    // copying the library.
    fs::create_symlink(ProgramDataDir() + "/libostrak.so", data_ + "/libostrak.so");
    // The standard data: hfoo and Hpal in the unit table, a minimap in war3.mpq for maps
    // without one.
    testsupport::WriteMpq(
        game_ + "/war3Patch.mpq",
        {{"Units\\UnitData.slk",
          testsupport::SlkText({{"unitID", "sort"}, {"hfoo", "a2"}, {"Hpal", "a1"}})}});
    // These two archives are written empty so that they exist for the reader to open.
    testsupport::WriteMpq(game_ + "/war3xlocal.mpq", {});
    testsupport::WriteMpq(game_ + "/war3x.mpq", {});
    // war3.mpq's minimap is 16×8, narrower than any map's own here (32), so a width of 16 later
    // shows that the standard one was used.
    testsupport::WriteMpq(game_ + "/war3.mpq", {{"war3mapMap.blp", Minimap(16, 8)}});
    // The log is made before the reader because the reader is given its pointer.
    log_ = std::make_unique<CLog>(logPath_.c_str());
    // DataReaderInfo takes the game folder, the data folder and the log; the user-folder test
    // passes a fourth field.
    reader_ =
        std::make_unique<TMPQDataReader>(DataReaderInfo{game_.c_str(), data_.c_str(), log_.get()});
    // Its profile texts are missing: the tables are read all the same.
    reader_->ReadStandardData();
    // hfoo comes only from war3Patch.mpq's unit table, so finding it proves that the standard
    // tables were read.
    ASSERT_NE(reader_->FindObject("hfoo"), nullptr);
  }

  // Teardown order matters: the reader must be destroyed while a binding exists, since it closes
  // its archives through it.
  void TearDown() override {
    // The reader closes its archives when it goes, through a binding.
    if (!MpqLibraryBound()) binding_ = std::make_unique<SFMPQAPIMODULE>();
    // The reader goes first, then the binding it closed its archives through.
    reader_.reset();
    binding_.reset();
  }

  // Writes a map below the game folder's "Maps" and returns the path a replay records.
  std::string WriteMap(const std::string& name, const std::vector<MpqMember>& members) {
    // Maps are written below the game folder, the first place LoadCustomMapData looks.
    testsupport::WriteMpq(game_ + "/Maps/" + name, members);
    // The returned path uses backslashes and is relative to the game folder, as a replay records
    // it.
    return "Maps\\" + name;
  }

  // The messages logged from now on.
  void StartLog() { logged_ = LogMessages(logPath_).size(); }
  // The log only grows, so the lines past the count saved by StartLog are exactly those written
  // since.
  std::vector<std::string> NewMessages() const {
    const std::vector<std::string> all = LogMessages(logPath_);
    // If the log were shorter than logged_, begin()+logged_ would run past the end; StartLog
    // always precedes this call.
    return std::vector<std::string>(all.begin() + static_cast<ptrdiff_t>(logged_), all.end());
  }

  // Marks the log first so NewMessages returns only this read's lines; the return value is an Mpq
  // result code such as MpqOk or MpqFileMissing.
  int32_t Load(const std::string& mapPath) {
    StartLog();
    return reader_->LoadCustomMapData(mapPath.c_str());
  }

  // dir_ must be declared before the three paths below, because members are initialised in
  // declaration order and they call dir_.File.
  testsupport::TempDir dir_;
  const std::string game_ = dir_.File("Game");
  const std::string data_ = dir_.File("ParserData");
  const std::string logPath_ = dir_.File("quorvel.log");
  // Clears kMpqLibraryVariable for the test's lifetime and restores it after, so the default
  // library name is used unless a test overrides it.
  ScopedEnv library_{kMpqLibraryVariable, nullptr};
  // Owns this test's binding of the archive module; resetting it unbinds, which several tests do
  // on purpose.
  std::unique_ptr<SFMPQAPIMODULE> binding_;
  std::unique_ptr<CLog> log_;
  std::unique_ptr<TMPQDataReader> reader_;
  // Count of log lines at the last StartLog.
  size_t logged_ = 0;
};

// The lines that tell the steps of a read, in order (the parsers' own lines left out).
std::vector<std::string> StepLines(const std::vector<std::string>& messages) {
  // Keeps only the lines that mark steps, so the tests do not depend on what the table parsers
  // log.
  std::vector<std::string> steps;
  for (const std::string& line : messages) {
    for (const char* start : {"MPQ Reader:", "Parse slk", "Start sorting", "End sorting", "Cant"}) {
      // rfind with position 0 checks only whether the line starts with the prefix.
      if (line.rfind(start, 0) == 0) {
        steps.push_back(line);
        // break keeps a line that matches two prefixes from being added twice.
        break;
      }
    }
  }
  // Lines keep their order and their trailing "\n".
  return steps;
}

TEST_F(CustomMapDataTest, NewMapIsReadIntoTheCustomGroupStepByStep) {
  // UpgradeData lists R001 before R000 so that sorting is visible, and the 32×16 minimap differs
  // from the standard archive's 16×8.
  const std::string map = WriteMap(
      "Full.w3x",
      {{"Units\\UpgradeData.slk", testsupport::SlkText({{"upgradeid"}, {"R001"}, {"R000"}})},
       {"Units\\ItemData.slk", testsupport::SlkText({{"itemID"}, {"I000"}})},
       {"Units\\AbilityData.slk", testsupport::SlkText({{"alias"}, {"A000"}, {"A001"}, {"A002"}})},
       {"Units\\UnitData.slk",
        testsupport::SlkText({UnitRow("unitID", "type"), UnitRow("h000"), UnitRow("H001"),
                              UnitRow("h002", "structure")})},
       {"Units\\UnitAbilities.slk", testsupport::SlkText({{"unitAbilID", "sortAbil", "comment(s)",
                                                           "auto", "abilList", "heroAbilList"},
                                                          {"Hpal", "", "", "", "AHhb", "AHds"},
                                                          {"H001", "", "", "", "", "A000"}})},
       {"war3mapMap.blp", Minimap(32, 16)}});
  // The first read of this map, so every step is logged rather than the previous map's data being
  // reused.
  ASSERT_EQ(Load(map), MpqOk);

  // MapFileName and LastMapFile both hold the resolved full path, not the recorded backslash path.
  const std::string path = game_ + "/Maps/Full.w3x";
  EXPECT_EQ(reader_->MapFileName, path);
  EXPECT_EQ(reader_->LastMapFile, path);
  // The tables are read in the order upgrades, items, abilities, units; each count includes the
  // table's final empty row, for example upgrades R001, R000 and the empty row give "3 total",
  // while the three unit lists count only their identified rows (1 each).
  EXPECT_EQ(StepLines(NewMessages()), (std::vector<std::string>{
                                          "MPQ Reader: read custom map data start.\n",
                                          "MPQ Reader: war3 custom map filename: " + path + ".\n",
                                          "MPQ Reader: read custom map files start.\n",
                                          "Parse slk file: Units\\UpgradeData.slk.\n",
                                          "Start sorting (3 total).\n",
                                          "End sorting.\n",
                                          "Parse slk file: Units\\ItemData.slk.\n",
                                          "Start sorting (2 total).\n",
                                          "End sorting.\n",
                                          "Parse slk file: Units\\AbilityData.slk.\n",
                                          "Start sorting (4 total).\n",
                                          "End sorting.\n",
                                          "Parse slk file: Units\\UnitData.slk.\n",
                                          "Start sorting custom buildings (1 total).\n",
                                          "Start sorting custom units (1 total).\n",
                                          "Start sorting custom heroes (1 total).\n",
                                          "End sorting custom heroes.\n",
                                          "MPQ Reader: read standard map files start.\n",
                                          "MPQ Reader: read standard map files end.\n",
                                          "MPQ Reader: read custom map files end.\n",
                                          "MPQ Reader: read custom map data end.\n",
                                      }));

  // Each list holds one entry per table row, the last (empty) one included.
  const RaceGroup& custom = reader_->RaceGroups[kCustomGroup];
  // 240 is the race code every object of the custom group carries.
  EXPECT_EQ(custom.RaceCode, 240);
  // 3, 2 and 4 are the table rows plus one empty row each, as the step lines showed.
  EXPECT_EQ(custom.UpgradeCount, 3u);
  EXPECT_EQ(custom.ItemCount, 2u);
  EXPECT_EQ(custom.SkillCount, 4u);
  // One object of every type, to check that each table's rows are filed under the right type.
  const struct {
    const char* id;
    uint8_t type;
  } objects[] = {{"R000", kObjectUpgrade}, {"R001", kObjectUpgrade}, {"I000", kObjectItem},
                 {"A002", kObjectSkill},   {"h000", kObjectUnit},    {"H001", kObjectHero},
                 {"h002", kObjectBuilding}};
  for (const auto& object : objects) {
    SCOPED_TRACE(object.id);
    const ObjectEntry* entry = reader_->FindCustomObject(object.id);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Type, object.type);
    EXPECT_EQ(entry->Race, 240);
    // FindObject returns the very same entry, so lookups that are not limited to the custom group
    // reach map objects too.
    EXPECT_EQ(reader_->FindObject(object.id), entry);
  }
  // Standard objects are not custom ones; the map's unit abilities reach both.
  EXPECT_EQ(reader_->FindCustomObject("hfoo"), nullptr);
  // The map's UnitAbilities row for the standard hero Hpal sets that standard object's ability
  // lists.
  EXPECT_STREQ(GetProperty(reader_->FindObject("Hpal"), "heroAbilList"), "AHds");
  EXPECT_STREQ(GetProperty(reader_->FindObject("Hpal"), "abilList"), "AHhb");
  // The same table also gives the map's own hero H001 its list.
  EXPECT_STREQ(GetProperty(reader_->FindCustomObject("H001"), "heroAbilList"), "A000");

  // The map's own 32×16 minimap is decoded, not war3.mpq's 16×8 one.
  const BlpBitmap* minimap = Bitmap(reader_->MinimapImage);
  ASSERT_NE(minimap, nullptr);
  EXPECT_EQ(minimap->Width, 32u);
  EXPECT_EQ(minimap->Height, 16u);
  // The decoder was found through the link made in SetUp.
  EXPECT_FALSE(reader_->BlpDecoderMissing);
}

// Checks how UnitData rows are split into buildings, heroes and units and then sorted.
TEST_F(CustomMapDataTest, UnitTableRowsGoToTheListOfTheirType) {
  const std::string map = WriteMap(
      "Units.w3x",
      {{"Units\\UnitData.slk",
        testsupport::SlkText({UnitRow("unitID", "type"), UnitRow("hbld", "structure"),
                              UnitRow("Nbld", "structure"), UnitRow("Hero"), UnitRow("\xC3\xA9xy"),
                              UnitRow("unit"), UnitRow("ustr", "Structure"),
                              UnitRow("", "structure"), UnitRow("uzzz", "unit")})}});
  // The table mixes type values, identifier cases, a non-ASCII first byte and a row with no
  // identifier.
  ASSERT_EQ(Load(map), MpqOk);

  const RaceGroup& custom = reader_->RaceGroups[kCustomGroup];
  // Copies the identifiers of the first count entries of a list, in their stored order.
  const auto ids = [](const ObjectEntry* entries, uint32_t count) {
    std::vector<std::string> result;
    for (uint32_t i = 0; i < count; ++i)
      result.emplace_back(entries[i].Id);
    return result;
  };
  // Column 18 decides buildings (exactly "structure"); otherwise a first character below 'a'
  // (a non-ASCII one included) makes a hero. Each list is sorted; the row without an
  // identifier is in none.
  EXPECT_EQ(ids(custom.Buildings, custom.BuildingCount),
            (std::vector<std::string>{"Nbld", "hbld"}));
  // "Hero" precedes "\xC3\xA9xy", which matches a comparison of bytes as unsigned values (0x48
  // before 0xC3).
  EXPECT_EQ(ids(custom.Heroes, custom.HeroCount), (std::vector<std::string>{"Hero", "\xC3\xA9xy"}));
  // "ustr" lands among units because its type "Structure" is not exactly "structure".
  EXPECT_EQ(ids(custom.Units, custom.UnitCount),
            (std::vector<std::string>{"unit", "ustr", "uzzz"}));
  // Only the first entry of each list is checked for the custom race code.
  for (const ObjectEntry* list : {custom.Buildings, custom.Heroes, custom.Units})
    EXPECT_EQ(list->Race, 240);
  EXPECT_EQ(custom.Heroes[0].Type, kObjectHero);
  EXPECT_EQ(custom.Units[0].Type, kObjectUnit);
  EXPECT_EQ(custom.Buildings[0].Type, kObjectBuilding);
}

// Only the map's own objects take names from its object-editor files; the object-editor name
// comes before one of the map's profile texts.
TEST_F(CustomMapDataTest, ObjectEditorNamesGoToTheMapsOwnObjects) {
  // h000 has both an object-editor name and a profile Name; h001 only a profile one; hfoo is a
  // standard unit that the map renames.
  const std::string map = WriteMap(
      "Named.w3x",
      {{"Units\\UnitData.slk",
        testsupport::SlkText({UnitRow("unitID"), UnitRow("h000"), UnitRow("h001")})},
       {"Units\\ItemData.slk", testsupport::SlkText({{"itemID"}, {"I000"}})},
       {"war3map.w3u", EditorFile({{"h000", "unam", "Captain"},
                                   {"h000", "utip", "Not a name"},
                                   {"hfoo", "unam", "Renamed footman"}})},
       {"war3map.w3t", EditorFile({{"I000", "unam", "Sword"}})},
       {"Units\\HumanUnitStrings.txt",
        testsupport::TextBytes("[h000]\nName=From profile\nArt=h000.blp\n[h001]\nName=Second\n"
                               "[hfoo]\nName=Not custom\n")}});
  // The map has no UnitAbilities table, and the read succeeds without it.
  ASSERT_EQ(Load(map), MpqOk);

  const ObjectEntry* captain = reader_->FindCustomObject("h000");
  ASSERT_NE(captain, nullptr);
  // The object-editor name "Captain" wins over "From profile", and the utip field does not become
  // a name.
  EXPECT_STREQ(GetProperty(captain, "Name"), "Captain");
  // Properties that the object editor does not set still come from the profile text.
  EXPECT_STREQ(GetProperty(captain, "Art"), "h000.blp");
  EXPECT_STREQ(GetProperty(reader_->FindCustomObject("h001"), "Name"), "Second");
  EXPECT_STREQ(GetProperty(reader_->FindCustomObject("I000"), "Name"), "Sword");
  // hfoo is an object of the game that the map renames: the map's group gets an entry of that
  // name (the map's name comes before its profile texts), which is found before the game's.
  const ObjectEntry* footman = reader_->FindCustomObject("hfoo");
  ASSERT_NE(footman, nullptr);
  EXPECT_STREQ(GetProperty(footman, "Name"), "Renamed footman");
  EXPECT_EQ(footman->Type, kObjectUnit);
  EXPECT_EQ(footman->Race, 240);
  // The custom entry shadows the standard hfoo for every lookup while this map is loaded.
  EXPECT_EQ(reader_->FindObject("hfoo"), footman);
  // The object editor holds nothing between files.
  EXPECT_EQ(reader_->ObjectEditor.ModifiedObjects.ObjectCount, 0u);
  EXPECT_EQ(reader_->ObjectEditor.Memory.Blocks, nullptr);
}

// The second argument of EditorFile lists added objects as new id, base id and name.
TEST_F(CustomMapDataTest, ObjectsAddedByTheObjectEditorAreCatalogued) {
  // A map without tables of its own: its objects stand only in its object-editor files.
  const std::string map =
      WriteMap("Added.w3x", {{"war3map.w3u", EditorFile({}, {{"h002", "hfoo", "Knight of the map"},
                                                             {"H003", "Hpal", ""},
                                                             {"n004", "zzzz", "Oddity"}})},
                             {"war3map.w3t", EditorFile({}, {{"I005", "ratc", "Claws"}})}});
  // The map has no SLK tables, so all four objects come from the object-editor files alone.
  ASSERT_EQ(Load(map), MpqOk);
  const struct {
    const char* id;
    uint8_t type;
    // The expected Name property, or null when the object must have none.
    const char* name;  // null: none
  } expected[] = {{"h002", kObjectUnit, "Knight of the map"},
                  {"H003", kObjectHero, nullptr},
                  {"n004", kObjectUnit, "Oddity"},
                  {"I005", kObjectItem, "Claws"}};
  for (const auto& object : expected) {
    const ObjectEntry* entry = reader_->FindCustomObject(object.id);
    ASSERT_NE(entry, nullptr) << object.id;
    EXPECT_EQ(entry->Type, object.type) << object.id;
    EXPECT_EQ(entry->Race, 240) << object.id;
    // An empty object-editor name must leave no Name at all, not an empty one.
    if (object.name != nullptr) {
      EXPECT_STREQ(GetProperty(entry, "Name"), object.name) << object.id;
    } else {
      EXPECT_EQ(GetProperty(entry, "Name"), nullptr) << object.id;
    }
  }
}

// Loading the same map twice must keep the entries, the minimap and the archive of the first load.
TEST_F(CustomMapDataTest, SameMapTwiceReusesTheData) {
  const std::string map =
      WriteMap("Same.w3x",
               {{"Units\\UnitData.slk", testsupport::SlkText({UnitRow("unitID"), UnitRow("h000")})},
                {"war3map.w3u", EditorFile({{"h000", "unam", "Captain"}})},
                {"war3mapMap.blp", Minimap(32, 16)}});
  ASSERT_EQ(Load(map), MpqOk);
  // Pointers are kept so the second load can be shown to reuse the same memory rather than rebuild
  // it.
  ObjectEntry* first = reader_->FindCustomObject("h000");
  void** minimap = reader_->MinimapImage;
  void* archive = reader_->MapArchive;
  ASSERT_NE(first, nullptr);
  ASSERT_NE(minimap, nullptr);

  // Only three lines are logged: start, the resolved filename, and the line telling that the
  // previous map's data are used.
  ASSERT_EQ(Load(map), MpqOk);
  const std::string path = game_ + "/Maps/Same.w3x";
  EXPECT_EQ(NewMessages(),
            (std::vector<std::string>{"MPQ Reader: read custom map data start.\n",
                                      "MPQ Reader: war3 custom map filename: " + path + ".\n",
                                      "MPQ Reader: use data from previons map.\n"}));
  // Identical pointers prove that nothing was read again.
  EXPECT_EQ(reader_->FindCustomObject("h000"), first);
  EXPECT_STREQ(GetProperty(first, "Name"), "Captain");
  EXPECT_EQ(reader_->MinimapImage, minimap);
  EXPECT_EQ(Bitmap(minimap)->Width, 32u);
  EXPECT_EQ(reader_->MapArchive, archive);
}

// Only the map read last is kept, so returning to A after B must read A in full again.
TEST_F(CustomMapDataTest, MapAThenBThenAReadsAAgain) {
  const std::string a = WriteMap(
      "A.w3x",
      {{"Units\\UnitData.slk", testsupport::SlkText({UnitRow("unitID"), UnitRow("a000")})}});
  const std::string b = WriteMap(
      "B.w3x",
      {{"Units\\UnitData.slk", testsupport::SlkText({UnitRow("unitID"), UnitRow("b000")})}});
  const struct {
    const std::string& map;
    const char* present;
    const char* absent;
  } reads[] = {{a, "a000", "b000"}, {b, "b000", "a000"}, {a, "a000", "b000"}};
  for (const auto& read : reads) {
    SCOPED_TRACE(read.map);
    ASSERT_EQ(Load(read.map), MpqOk);
    const std::vector<std::string> messages = NewMessages();
    // The "read custom map files start" line appears on every read, the third included.
    EXPECT_NE(
        std::find(messages.begin(), messages.end(), "MPQ Reader: read custom map files start.\n"),
        messages.end());
    EXPECT_NE(reader_->FindCustomObject(read.present), nullptr);
    EXPECT_EQ(reader_->FindCustomObject(read.absent), nullptr);
  }
}

// The map exists only below the data folder, under a name whose letter case differs from the
// recorded path.
TEST_F(CustomMapDataTest, MapOnlyUnderTheDataFolderIsOpenedThere) {
  testsupport::WriteMpq(
      data_ + "/Maps/Data.w3x",
      {{"Units\\UnitData.slk", testsupport::SlkText({UnitRow("unitID"), UnitRow("d000")})}});
  // The case of the recorded path differs from the file's.
  ASSERT_EQ(Load("MAPS\\data.W3X"), MpqOk);
  // The game-folder path is logged with the recorded case, since nothing matched there.
  const std::string tried = game_ + "/MAPS/data.W3X";
  // The data-folder path carries the file's own case, which the case-insensitive lookup found.
  const std::string found = data_ + "/Maps/Data.w3x";
  const std::vector<std::string> messages = StepLines(NewMessages());
  // Asserted before slicing, so begin()+5 cannot run past the end.
  ASSERT_GE(messages.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(messages.begin(), messages.begin() + 5),
            (std::vector<std::string>{"MPQ Reader: read custom map data start.\n",
                                      "MPQ Reader: war3 custom map filename: " + tried + ".\n",
                                      "Cant open map file: " + tried + "\n",
                                      "MPQ Reader: tarnwick custom map filename: " + found + ".\n",
                                      "MPQ Reader: read custom map files start.\n"}));
  EXPECT_EQ(reader_->LastMapFile, found);
  EXPECT_NE(reader_->FindCustomObject("d000"), nullptr);
}

// A reader given the user's own folder looks there last: a map only there is read; one nowhere
// is missing, named by the data folder's path as before.
TEST_F(CustomMapDataTest, TheUsersFolderIsTheLastPlaceAMapIsLookedFor) {
  // A separate reader, given a fourth field: the user's folder, searched after the game and data
  // folders.
  const std::string user = dir_.File("user/ParserData");
  TMPQDataReader reader(DataReaderInfo{game_.c_str(), data_.c_str(), log_.get(), user.c_str()});
  // The standard data must be read before maps are loaded, as in SetUp.
  reader.ReadStandardData();
  fs::create_directories(user + "/Maps");
  testsupport::WriteMpq(
      user + "/Maps/Mine.w3x",
      {{"Units\\UnitData.slk", testsupport::SlkText({UnitRow("unitID"), UnitRow("u000")})}});
  StartLog();
  ASSERT_EQ(reader.LoadCustomMapData("Maps\\mine.w3x"), MpqOk);
  const std::string found = user + "/Maps/Mine.w3x";
  const std::vector<std::string> messages = StepLines(NewMessages());
  ASSERT_GE(messages.size(), 6u);
  // The data-folder line keeps the recorded name "mine.w3x" because no file matched there.
  EXPECT_EQ(messages[3],
            "MPQ Reader: tarnwick custom map filename: " + data_ + "/Maps/mine.w3x.\n");
  // The user folder resolves the name to the file's own case, Mine.w3x.
  EXPECT_EQ(messages[4], "MPQ Reader: user custom map filename: " + found + ".\n");
  EXPECT_EQ(messages[5], "MPQ Reader: read custom map files start.\n");
  EXPECT_EQ(reader.LastMapFile, found);
  EXPECT_NE(reader.FindCustomObject("u000"), nullptr);

  // A map found in no folder fails with MpqFileMissing.
  ASSERT_EQ(reader.LoadCustomMapData("Maps\\Gone.w3x"), MpqFileMissing);
  const std::string second = data_ + "/Maps/Gone.w3x";
  // ErrorFile names the data-folder path, not the user-folder one, cut to kErrorFileSize − 1
  // characters so that its terminator fits.
  EXPECT_STREQ(reader.ErrorFile, second.substr(0, TMPQDataReader::kErrorFileSize - 1).c_str());
  // A failed load also drops the previous map's objects.
  EXPECT_EQ(reader.FindCustomObject("u000"), nullptr);
}

// A map with its own minimap keeps it; one without gets war3.mpq's, told apart by width 32 against
// 16.
TEST_F(CustomMapDataTest, MapWithoutAMinimapGetsTheOneOfAStandardArchive) {
  const std::string own = WriteMap("Own.w3x", {{"war3mapMap.blp", Minimap(32, 16)}});
  // An empty object-editor file is all that None.w3x holds, so no minimap is found in the map
  // itself.
  const std::string none = WriteMap("None.w3x", {{"war3map.w3u", EditorFile({})}});
  const struct {
    const std::string& map;
    uint32_t width;
  } cases[] = {{own, 32}, {none, 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.map);
    ASSERT_EQ(Load(c.map), MpqOk);
    ASSERT_NE(Bitmap(reader_->MinimapImage), nullptr);
    EXPECT_EQ(Bitmap(reader_->MinimapImage)->Width, c.width);
  }
}

// A failed load must clear everything the previous map brought and still allow that map to be read
// again.
TEST_F(CustomMapDataTest, MissingMapClearsTheCustomData) {
  const std::string map =
      WriteMap("Good.w3x",
               {{"Units\\UnitData.slk", testsupport::SlkText({UnitRow("unitID"), UnitRow("h000")})},
                {"war3mapMap.blp", Minimap(32, 16)}});
  ASSERT_EQ(Load(map), MpqOk);
  ASSERT_NE(reader_->FindCustomObject("h000"), nullptr);

  // Both the game folder and the data folder are tried before the load fails.
  ASSERT_EQ(Load("Maps\\Gone.w3x"), MpqFileMissing);
  const std::string first = game_ + "/Maps/Gone.w3x";
  const std::string second = data_ + "/Maps/Gone.w3x";
  EXPECT_EQ(StepLines(NewMessages()),
            (std::vector<std::string>{"MPQ Reader: read custom map data start.\n",
                                      "MPQ Reader: war3 custom map filename: " + first + ".\n",
                                      "Cant open map file: " + first + "\n",
                                      "MPQ Reader: tarnwick custom map filename: " + second + ".\n",
                                      "Cant open map.\n"}));
  // The error names the last path tried, the data-folder one.
  EXPECT_STREQ(reader_->ErrorFile, second.substr(0, TMPQDataReader::kErrorFileSize - 1).c_str());
  EXPECT_EQ(reader_->FindCustomObject("h000"), nullptr);
  const RaceGroup& custom = reader_->RaceGroups[kCustomGroup];
  // The lists are emptied while the group keeps its race code 240.
  EXPECT_EQ(custom.UnitCount + custom.HeroCount + custom.BuildingCount, 0u);
  EXPECT_EQ(custom.RaceCode, 240);
  EXPECT_EQ(reader_->MinimapImage, nullptr);
  EXPECT_EQ(reader_->MapArchive, nullptr);
  // An empty LastMapFile means the next load cannot reuse data, so the read at the end starts
  // afresh.
  EXPECT_EQ(reader_->LastMapFile, "");
  // The custom memory is released, not only emptied.
  EXPECT_EQ(reader_->CustomMemory.Blocks, nullptr);

  // The same map as before the failure is read anew.
  ASSERT_EQ(Load(map), MpqOk);
  // The same map as before the failure is read in full again and its objects return.
  EXPECT_NE(reader_->FindCustomObject("h000"), nullptr);
}

// Paths that lead out of the folders are not opened, even where a map lies at their end.
TEST_F(CustomMapDataTest, PathsOutOfTheFoldersAreNotOpened) {
  testsupport::WriteMpq(
      dir_.File("Outside.w3x"),
      {{"Units\\UnitData.slk", testsupport::SlkText({UnitRow("unitID"), UnitRow("o000")})}});
  for (const std::string& path :
       {std::string("..\\Outside.w3x"), std::string("Maps\\..\\..\\Outside.w3x"),
        dir_.File("Outside.w3x")}) {
    SCOPED_TRACE(path);
    // Each escaping path is treated as a missing map.
    EXPECT_EQ(Load(path), MpqFileMissing);
    EXPECT_EQ(reader_->FindCustomObject("o000"), nullptr);
    // No archive is opened either.
    EXPECT_EQ(reader_->MapArchive, nullptr);
  }
}

// When the archive library cannot be bound, the read stops before touching the previous map's
// data.
TEST_F(CustomMapDataTest, MissingArchiveLibraryLeavesTheCustomDataAlone) {
  const std::string map = WriteMap(
      "Kept.w3x",
      {{"Units\\UnitData.slk", testsupport::SlkText({UnitRow("unitID"), UnitRow("h000")})}});
  ASSERT_EQ(Load(map), MpqOk);
  ObjectEntry* entry = reader_->FindCustomObject("h000");
  ASSERT_NE(entry, nullptr);

  // Unbinding first makes the next read try to bind by itself, through the variable set below.
  binding_.reset();
  {
    // Points kMpqLibraryVariable at a file that does not exist, so binding fails; the scope
    // restores it before TearDown rebinds.
    ScopedEnv missing(kMpqLibraryVariable, dir_.File("no-such-library.so.9").c_str());
    EXPECT_EQ(Load(map), MpqNoLibrary);
    // The failed attempt leaves no binding behind.
    EXPECT_FALSE(MpqLibraryBound());
  }
  const std::string path = game_ + "/Maps/Kept.w3x";
  // The filename is resolved and logged before the engine start fails.
  EXPECT_EQ(NewMessages(),
            (std::vector<std::string>{"MPQ Reader: read custom map data start.\n",
                                      "MPQ Reader: war3 custom map filename: " + path + ".\n",
                                      "Cant init mpq engine.\n"}));
  // The previous map's entry and LastMapFile are both kept unchanged.
  EXPECT_EQ(reader_->FindCustomObject("h000"), entry);
  EXPECT_EQ(reader_->LastMapFile, path);
}

// A binding that exists is used and left alone; a read in an unbound module binds for itself
// and unbinds again.
TEST_F(CustomMapDataTest, ReadKeepsAnExistingBindingAndReleasesOnlyItsOwn) {
  // While a binding exists, a read uses it and does not release it.
  const std::string map = WriteMap(
      "Bound.w3x",
      {{"Units\\UnitData.slk", testsupport::SlkText({UnitRow("unitID"), UnitRow("h000")})}});
  ASSERT_EQ(Load(map), MpqOk);
  EXPECT_TRUE(MpqLibraryBound());
  // The standard archives opened before the read are still readable.
  TCustomMemoryManager memory;
  // Reading a table from the patch archive shows the standard archives remained open after the map
  // read.
  const MpqTableFile table =
      reader_->ReadTableFile(reader_->PatchArchive, "Units\\UnitData.slk", memory);
  ASSERT_EQ(table.Code, MpqOk);
  // The file handle from ReadTableFile is closed by the caller.
  SFMPQAPIMODULE::SFileCloseFile(table.File);

  const std::string other = WriteMap(
      "Unbound.w3x",
      {{"Units\\UnitData.slk", testsupport::SlkText({UnitRow("unitID"), UnitRow("u000")})}});
  // With no binding, the read must bind for itself.
  binding_.reset();
  ASSERT_FALSE(MpqLibraryBound());
  EXPECT_EQ(Load(other), MpqOk);
  EXPECT_NE(reader_->FindCustomObject("u000"), nullptr);
  // It releases the binding it made, leaving the module unbound as it found it.
  EXPECT_FALSE(MpqLibraryBound());
}

// Without the texture decoder the objects are read and the minimap is not; the caller learns it
// from BlpDecoderMissing.
TEST_F(CustomMapDataTest, MissingTextureDecoderIsRecordedAndTheObjectsAreRead) {
  // This data folder lacks libostrak.so, so the texture decoder cannot be loaded.
  const std::string emptyData = dir_.File("EmptyData");
  fs::create_directories(emptyData);
  const std::string logPath = dir_.File("no-decoder.log");
  CLog log(logPath.c_str());
  TMPQDataReader reader(DataReaderInfo{game_.c_str(), emptyData.c_str(), &log});
  // Only the archives are opened; the standard tables are not needed for this test.
  reader.OpenStandardArchives();
  const std::string map =
      WriteMap("Decoder.w3x",
               {{"Units\\UnitData.slk", testsupport::SlkText({UnitRow("unitID"), UnitRow("h000")})},
                {"war3mapMap.blp", Minimap(32, 16)}});

  // The read still returns MpqOk: a missing decoder does not fail the load.
  EXPECT_EQ(reader.LoadCustomMapData(map.c_str()), MpqOk);
  EXPECT_NE(reader.FindCustomObject("h000"), nullptr);
  // No minimap is decoded, and BlpDecoderMissing records why.
  EXPECT_EQ(reader.MinimapImage, nullptr);
  EXPECT_TRUE(reader.BlpDecoderMissing);
  const std::vector<std::string> steps = LogMessages(logPath);
  // The decoder failure line must be followed directly by "Cant read custom map files.", even
  // though the objects were read.
  const auto at = std::find(steps.begin(), steps.end(), "Cant init blp parser dll\n");
  ASSERT_NE(at, steps.end());
  // Guards the dereference of at + 1.
  ASSERT_NE(at + 1, steps.end());
  EXPECT_EQ(*(at + 1), "Cant read custom map files.\n");
}

// Sums Used over the memory's chain of blocks.
size_t UsedBytes(const TCustomMemoryManager& memory) {
  size_t used = 0;
  for (const MemoryBlock* block = memory.Blocks; block != nullptr; block = block->Next)
    used += block->Used;
  return used;
}

// The standard data outlives every map: reading maps one after another must not make it grow.
// A map's unit abilities reach a standard object once; the table itself and what it gives the
// map's own objects go with the map's data.
TEST_F(CustomMapDataTest, ReadingMapsAgainAndAgainDoesNotGrowTheStandardData) {
  // No texture decoder, so no minimap is decoded into any memory of the reader.
  const std::string emptyData = dir_.File("EmptyData");
  fs::create_directories(emptyData);
  // No log is given, and no texture decoder is present, so neither adds memory.
  TMPQDataReader reader(DataReaderInfo{game_.c_str(), emptyData.c_str(), nullptr});
  reader.OpenStandardArchives();
  // Hpal is standard and H001 belongs to the map; the 1000-character list would make any leak into
  // the standard memory obvious.
  const Bytes abilities = testsupport::SlkText(
      {{"unitAbilID", "sortAbil", "comment(s)", "auto", "abilList", "heroAbilList"},
       {"Hpal", "", "", "", "AHhb", "AHds"},
       {"H001", "", "", "", "AInv", std::string(1000, 'A')}});
  const Bytes units = testsupport::SlkText({UnitRow("unitID", "type"), UnitRow("H001")});
  const std::string a = WriteMap(
      "GrowA.w3x", {{"Units\\UnitData.slk", units}, {"Units\\UnitAbilities.slk", abilities}});
  const std::string b = WriteMap(
      "GrowB.w3x", {{"Units\\UnitData.slk", units}, {"Units\\UnitAbilities.slk", abilities}});

  // Measured after one A and one B, once Hpal's lists have been attached.
  ASSERT_EQ(reader.LoadCustomMapData(a.c_str()), MpqOk);
  ASSERT_EQ(reader.LoadCustomMapData(b.c_str()), MpqOk);
  const size_t used = UsedBytes(reader.StandardMemory);
  // Five more pairs, ten more full reads.
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(reader.LoadCustomMapData(a.c_str()), MpqOk);
    ASSERT_EQ(reader.LoadCustomMapData(b.c_str()), MpqOk);
  }
  // Any growth per read would appear here as 10 times its size.
  EXPECT_EQ(UsedBytes(reader.StandardMemory), used);
  // The long list still reaches the map's own H001 after all the reads.
  EXPECT_STREQ(GetProperty(reader.FindCustomObject("H001"), "heroAbilList"),
               std::string(1000, 'A').c_str());
  EXPECT_STREQ(GetProperty(reader.FindCustomObject("H001"), "abilList"), "AInv");
  // This reader is local, so its archives are closed here, while the fixture's binding still
  // exists.
  reader.CloseArchives();
}

// --- Real maps -----------------------------------------------------------------------------------

TEST_F(CustomMapDataTest, CorpusMapsAreRead) {
  // Real maps are tested only when the corpus folder is present.
  const std::string corpus = testsupport::CorpusDir();
  if (corpus.empty()) GTEST_SKIP() << "no corpus folder (../shared/corpus): real maps not read";
  const struct {
    const char* file;
    bool hasItems;  // holds war3map.w3t
  } maps[] = {
      {"wc3libs/Forest_Defense_0.18w.w3x", true},
      {"gowarcraft3/test_tft.w3x", false},
      {"war3net/DotF_v1.4.w3x", true},
  };
  for (const auto& map : maps) {
    SCOPED_TRACE(map.file);
    // Only the file name is kept, so each map is copied straight into the game folder's Maps.
    const std::string name = fs::path(map.file).filename().string();
    // Copied into the game folder so that Load finds it as a recorded map path.
    fs::copy_file(corpus + "/" + map.file, game_ + "/Maps/" + name);
    ASSERT_EQ(Load("Maps\\" + name), MpqOk);
    EXPECT_EQ(reader_->MapFileName, game_ + "/Maps/" + name);

    // The map's minimap is decoded (real minimaps are small squares).
    const BlpBitmap* minimap = Bitmap(reader_->MinimapImage);
    ASSERT_NE(minimap, nullptr);
    // Width 16 would mean the standard archive's fallback minimap was used instead of the map's
    // own.
    EXPECT_NE(minimap->Width, 16u);  // not the standard archive's
    EXPECT_EQ(minimap->Width, minimap->Height);
    EXPECT_GE(minimap->Width, 32u);

    // Its object-editor files parse whole.
    for (const char* member : {"war3map.w3u", "war3map.w3t"}) {
      SCOPED_TRACE(member);
      TCustomMemoryManager memory;
      // Reads the member from the map archive left open by Load.
      const MpqTableFile file = reader_->ReadTableFile(reader_->MapArchive, member, memory);
      // test_tft.w3x holds no war3map.w3t, so that member must report MpqFileMissing.
      if (std::strcmp(member, "war3map.w3t") == 0 && !map.hasItems) {
        EXPECT_EQ(file.Code, MpqFileMissing);
        continue;
      }
      ASSERT_EQ(file.Code, MpqOk);
      TObjectEditorData editor;
      EXPECT_TRUE(editor.Parse(file.Bytes, file.Size, true));
      // A parse that succeeds but finds no objects would fail here.
      EXPECT_GT(editor.ModifiedObjects.ObjectCount + editor.AddedObjects.ObjectCount, 0u);
      // The file handle is closed by the caller.
      SFMPQAPIMODULE::SFileCloseFile(file.File);
    }
  }
}

}  // namespace
