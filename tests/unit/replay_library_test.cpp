// The collection database: CReplayLibrary on real database files made from the delivered schema.
#include "services/collection/replay_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <tuple>

#include "services/replay_context.h"
#include "support/collection_fixture.h"
#include "support/recording_prompter.h"
#include "support/temp_dir.h"

namespace {

using testsupport::GameSlot;
using testsupport::ParsedGame;
using testsupport::RawDatabase;
using testsupport::RecordingPrompter;
using testsupport::TempDir;

// The default map name for most games. The backslashes are stored as typed, as the Map row dump at
// the first add test shows.
constexpr char kEchoIsles[] = "Maps\\FrozenThrone\\(2)EchoIsles.w3x";
// The day each Add stores as ReplayInsertDate unless a day is given. Row dumps show it as 46000.
constexpr int32_t kDay = 46000;

// The warnings shown: caption of each "SQLite error" box, other messages by their text.
std::vector<std::string> Shown(const RecordingPrompter& prompter) {
  // Keeps the order in which the prompts were asked. An SQLite error box carries the fixed text
  // kSqliteErrorText and puts SQLite's own message in its caption, so the caption is the useful
  // part. Every other prompt is listed by its text with a "message: " prefix, which keeps the two
  // kinds apart in one list.
  std::vector<std::string> shown;
  for (const PromptRequest& request : prompter.asked) {
    shown.push_back(request.text == kSqliteErrorText ? request.caption
                                                     : "message: " + request.text);
  }
  return shown;
}

// A collection of its own, for one case of a table.
struct OwnCollection {
  // A separate temporary folder, database and prompter, so that each loop case starts from the
  // delivered schema. It does not inherit rows or prompts from an earlier case or from the
  // fixture.
  OwnCollection() { EXPECT_EQ(library.Open(path), CollectionOpen::Opened); }

  // Members are initialised in declaration order, so the folder exists before the database file is
  // made in it, and the prompter exists before the library is bound to it. The constructor body
  // then opens the file that was just made.
  TempDir dir;
  std::string path = testsupport::MakeCollectionDatabase(dir.File("quorvel.db3"));
  RecordingPrompter prompter;
  CReplayLibrary library{prompter};
};

class ReplayLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Opening must not prompt. A check of Shown() later in a test therefore sees only the prompts
    // that the test itself caused.
    ASSERT_EQ(library_.Open(path_), CollectionOpen::Opened);
    ASSERT_TRUE(prompter_.asked.empty());
  }

  // Adds `game` as the replay file `file` to the first root group.
  bool Add(const ParsedGame& game, const std::string& file, int32_t day = kDay) {
    TExtReplayInfo info;
    info.Info = game.info();
    info.ReplayFilename = file;
    info.Date = day;
    // The group is read from the library at each call. After a ClearAll, whose new root group has
    // ID 2, Add follows that group instead of writing to ID 1, which is gone.
    info.ReplayGroupID = library_.FirstRootGroup()->ReplayGroupID;
    return library_.AddReplay(info);
  }

  // The file names of the replays a search finds, in its order.
  std::vector<std::string> Found(const TSearchCriteries& criteria) {
    // When a search fails, the prompts it raised are printed with the failure so the SQLite
    // message is visible.
    EXPECT_TRUE(library_.Search(criteria)) << testing::PrintToString(Shown(prompter_));
    return Files(library_.SearchResult());
  }

  static std::vector<std::string> Files(ReplayList& list) {
    std::vector<std::string> files;
    for (size_t i = 0; i < list.size(); ++i) {
      const ReplayEntry* entry = list.At(i);
      files.push_back(entry != nullptr ? entry->ReplayFilename : "(none)");
    }
    return files;
  }

  // The entries of the first root group.
  ReplayList& Group() {
    // LoadGroup runs again on each call, so the list returned reflects the database as it is now
    // and not a list loaded earlier.
    EXPECT_TRUE(library_.LoadGroup(*library_.FirstRootGroup()));
    return library_.GroupReplays();
  }

  TempDir dir_;
  std::string path_ = testsupport::MakeCollectionDatabase(dir_.File("quorvel.db3"));
  RecordingPrompter prompter_;
  CReplayLibrary library_{prompter_};
};

TEST_F(ReplayLibraryTest, TheDeliveredDatabaseHoldsTheRootGroupAndNothingElse) {
  // A freshly made collection holds one root group, "Replays", with ID 1. It has no replays, maps
  // or nicknames, so the replay counter starts at 0 and the first add gets ID 1.
  ASSERT_EQ(library_.RootGroups().size(), 1u);
  EXPECT_EQ(library_.FirstRootGroup()->GroupName, "Replays");
  EXPECT_EQ(library_.FirstRootGroup()->ReplayGroupID, 1);
  EXPECT_EQ(library_.MaxGroupID(), 1);
  EXPECT_EQ(library_.MaxReplayID(), 0);
  EXPECT_EQ(library_.MapCount(), 0u);
  EXPECT_TRUE(Group().empty());
  // The columns in the order the statements without column names rely on.
  RawDatabase raw(path_);
  EXPECT_EQ(raw.Rows("SELECT name FROM pragma_table_info('Replay')"),
            (std::vector<std::string>{"ReplayID", "MapID", "CreatorID", "ReplayFilename",
                                      "War3Version", "GameLength", "ReplayInsertDate", "Rating",
                                      "ReplayComment", "ReplayGroupID"}));
  EXPECT_EQ(raw.Rows("SELECT name FROM pragma_table_info('ReplayPlayer')"),
            (std::vector<std::string>{"NicknameID", "ReplayID", "SlotNumber", "TeamNumber", "Race",
                                      "IsWinner"}));
}

TEST_F(ReplayLibraryTest, AReplayIsStoredWithItsMapCreatorAndPlayers) {
  // GameSlot fields are name, team, race flags and winner. The trailing numbers are the game
  // version (26, shown as "1.26") and the length (754321). The creator "Host" is written first, so
  // it becomes nickname 1 and the slots become nicknames 2 to 4.
  const ParsedGame game(
      kEchoIsles, "Host",
      {GameSlot{"Alder", 0, 0x01, true}, GameSlot{"Brisk", 1, 0x42}, GameSlot{"Watcher", 12, 0x20}},
      26, 754'321);
  ASSERT_TRUE(Add(game, "/r/a.w3g"));
  EXPECT_EQ(library_.MaxReplayID(), 1);

  RawDatabase raw(path_);
  // Column by column: replay 1, map 1, creator 1, file name, version text, length, kDay, and the
  // defaults for a new entry, which are rating 1 and "No Comment". The last value is group 1.
  EXPECT_EQ(raw.Rows("SELECT * FROM Replay"),
            std::vector<std::string>{"1|1|1|/r/a.w3g|1.26|754321|46000|1|No Comment|1"});
  EXPECT_EQ(raw.Rows("SELECT * FROM Map"),
            std::vector<std::string>{"1|" + std::string(kEchoIsles)});
  // Nicknames are numbered in the order written: the creator first, then the slots in order.
  EXPECT_EQ(raw.Rows("SELECT * FROM Nickname"),
            (std::vector<std::string>{"1|Host|0", "2|Alder|0", "3|Brisk|0", "4|Watcher|0"}));
  // The race flags without 0x40; the observer in team 12.
  EXPECT_EQ(raw.Rows("SELECT * FROM ReplayPlayer"),
            (std::vector<std::string>{"2|1|0|0|1|1", "3|1|1|1|2|0", "4|1|2|12|32|0"}));
  // Length, day and rating must be bound as integers. If they were stored as text, range
  // comparisons in searches would compare strings.
  EXPECT_EQ(raw.Value("SELECT typeof(GameLength) || typeof(ReplayInsertDate) || typeof(Rating) "
                      "FROM Replay"),
            "integerintegerinteger");

  ReplayList& list = Group();
  ASSERT_EQ(list.size(), 1u);
  const ReplayEntry* entry = list.At(0);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->War3Version, "1.26");
  EXPECT_EQ(entry->GameLength, 754321);
  EXPECT_EQ(entry->ReplayInsertDate, kDay);
  EXPECT_EQ(entry->Rating, 1);
  EXPECT_EQ(entry->ReplayComment, "No Comment");
  ASSERT_NE(entry->Map, nullptr);
  EXPECT_EQ(entry->Map->MapName, kEchoIsles);
  EXPECT_EQ(library_.FindNickname(entry->CreatorID)->Nickname, "Host");
  // Players is indexed by slot number. The game has three slots, so index 3 stays empty, and this
  // is checked at the end.
  ASSERT_NE(entry->Players[2].Nickname, nullptr);
  EXPECT_EQ(entry->Players[0].Nickname->Nickname, "Alder");
  EXPECT_TRUE(entry->Players[0].IsWinner);
  EXPECT_EQ(entry->Players[1].Race, 0x02);
  // Under version 1.26 the observer is the player in team 12, so slot 2 counts as an observer and
  // slot 1 in team 1 does not.
  EXPECT_TRUE(IsObserverSlot(*entry, 2));
  EXPECT_FALSE(IsObserverSlot(*entry, 1));
  EXPECT_EQ(entry->Players[3].Nickname, nullptr);
}

TEST_F(ReplayLibraryTest, TheObserversAreTeam24FromVersion129On) {
  // Version 10032 is shown as "1.32". From there on, team 12 is an ordinary team and team 24 holds
  // the observers.
  const ParsedGame game(kEchoIsles, "Host",
                        {GameSlot{"Alder", 0}, GameSlot{"Twelve", 12}, GameSlot{"Watcher", 24}},
                        10032);
  ASSERT_TRUE(Add(game, "/r/wide.w3g"));
  const ReplayEntry* entry = Group().At(0);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->War3Version, "1.32");
  EXPECT_FALSE(IsObserverSlot(*entry, 1));
  EXPECT_TRUE(IsObserverSlot(*entry, 2));
}

// A file added again: the entry stays (its ID, rating, comment, group and day added are the
// user's), untouched when the game read is the one stored, refreshed when the file now holds
// another game. A parse that knows no winners (the quick open of an import) never takes away
// winners stored after a full parse.
TEST_F(ReplayLibraryTest, AFileAddedAgainKeepsItsEntryAndWhatTheUserGaveIt) {
  const std::vector<std::optional<GameSlot>> players = {GameSlot{"Alder", 0, 0x01, true},
                                                        GameSlot{"Brisk", 1, 0x02}};
  const std::vector<std::optional<GameSlot>> noWinner = {GameSlot{"Alder", 0, 0x01},
                                                         GameSlot{"Brisk", 1, 0x02}};
  // One case per way the second read of the same file can differ from the first. `players` lists
  // the ReplayPlayer rows expected after the second add.
  struct Case {
    const char* what;
    ParsedGame again;
    bool changed;
    std::vector<std::string> players;  // slot, name, team, race, winner after the second add
  };
  const std::vector<std::string> stored = {"0|Alder|0|1|1", "1|Brisk|1|2|0"};
  // "the same game, no winner known" keeps Alder's stored win and reports Unchanged. "other
  // players" leaves slot 1 empty, so Dune is in slot 2. A race flag left out comes back as 1, as
  // the Cedar and Dune rows show. Map, length, version and creator changes rewrite the replay but
  // keep the stored player rows.
  Case cases[] = {
      {"the same game", ParsedGame(kEchoIsles, "Host", players), false, stored},
      {"the same game, no winner known", ParsedGame(kEchoIsles, "Host", noWinner), false, stored},
      {"another winner",
       ParsedGame(kEchoIsles, "Host",
                  {GameSlot{"Alder", 0, 0x01}, GameSlot{"Brisk", 1, 0x02, true}}),
       true,
       {"0|Alder|0|1|0", "1|Brisk|1|2|1"}},
      {"other players",
       ParsedGame(kEchoIsles, "Host", {GameSlot{"Cedar"}, std::nullopt, GameSlot{"Dune", 1}}),
       true,
       {"0|Cedar|0|1|0", "2|Dune|1|1|0"}},
      {"another map", ParsedGame("Maps\\(4)LostTemple.w3m", "Host", players), true, stored},
      {"another length", ParsedGame(kEchoIsles, "Host", players, 26, 99'000), true, stored},
      {"another version", ParsedGame(kEchoIsles, "Host", players, 10032), true, stored},
      {"another creator", ParsedGame(kEchoIsles, "Brisk", players), true, stored},
  };
  for (Case& test : cases) {
    SCOPED_TRACE(test.what);
    OwnCollection own;
    CReplayLibrary& library = own.library;
    RawDatabase raw(own.path);
    // A second group added behind the library's back. Moving the entry there with raw SQL shows
    // whether the second add keeps the stored group or writes back info.ReplayGroupID, which is 1.
    raw.Exec("INSERT INTO ReplayGroup VALUES (2, 'Mine', 1)");
    const ParsedGame first(kEchoIsles, "Host", players);
    TExtReplayInfo info;
    info.Info = first.info();
    info.ReplayFilename = "/r/a.w3g";
    info.Date = kDay;
    info.ReplayGroupID = 1;
    ASSERT_TRUE(library.AddReplay(info));
    ASSERT_TRUE(library.Search({}));
    // The rating and comment the user gives. Both must survive every case.
    ASSERT_TRUE(library.UpdateReplay({library.SearchResult().At(0), "a good game", 5}));
    raw.Exec("UPDATE Replay SET ReplayGroupID = 2");
    // SQLite's data_version, read on this raw connection, changes when another connection commits
    // a write. Comparing it before and after tells whether the second add wrote anything.
    const std::string version = raw.Value("PRAGMA data_version");
    const std::string playerRows =
        "SELECT SlotNumber, Nickname, TeamNumber, Race, IsWinner FROM ReplayPlayer JOIN Nickname "
        "USING (NicknameID) ORDER BY SlotNumber";

    info.Info = test.again.info();
    // The day moves on by 7, yet the expected row keeps 46000, so a re-add never replaces the day
    // the entry was first added.
    info.Date = kDay + 7;
    // Starting from Failed means an Unchanged or Refreshed result can only come from AddReplay
    // setting the outcome.
    AddOutcome outcome = AddOutcome::Failed;
    ASSERT_TRUE(library.AddReplay(info, &outcome));
    EXPECT_EQ(outcome, test.changed ? AddOutcome::Refreshed : AddOutcome::Unchanged);
    // An unchanged entry is not written at all.
    EXPECT_EQ(raw.Value("PRAGMA data_version") != version, test.changed);
    EXPECT_EQ(raw.Rows("SELECT ReplayID, ReplayInsertDate, Rating, ReplayComment, ReplayGroupID "
                       "FROM Replay"),
              std::vector<std::string>{"1|46000|5|a good game|2"});
    EXPECT_EQ(raw.Rows(playerRows), test.players);
    // The expected row is built from the second game's info. The map, creator, version text and
    // length must follow the new game whenever it differs.
    EXPECT_EQ(raw.Rows("SELECT MapName, Nickname, War3Version, GameLength FROM Replay JOIN Map "
                       "USING (MapID) JOIN Nickname ON NicknameID = CreatorID"),
              std::vector<std::string>{std::string(test.again.info()->MapName) + "|" +
                                       test.again.info()->GameCreatorName + "|" +
                                       ReplayVersionText(test.again.info()->GameVersion) + "|" +
                                       std::to_string(test.again.info()->ReplayLength)});
    EXPECT_TRUE(own.prompter.asked.empty()) << testing::PrintToString(Shown(own.prompter));
  }
}

// One file named in every way the system takes: one entry, under the absolute name the kernel
// gives it. "link/../kept" is the "kept" beside the folder the link leads to.
TEST_F(ReplayLibraryTest, EverySpellingOfOneFileNamesOneEntry) {
  // Layout: deep/inner, deep/kept/a.w3g, and a link "link" pointing to deep/inner. The kernel
  // resolves "link/../kept" as deep/inner/../kept, which is deep/kept.
  std::filesystem::create_directories(dir_.File("deep/inner"));
  std::filesystem::create_directories(dir_.File("deep/kept"));
  const std::string file = dir_.Write("deep/kept/a.w3g", {1});
  std::filesystem::create_symlink(dir_.File("deep/inner"), dir_.File("link"));
  // The working folder changes for the scope of this object, so the relative spellings resolve
  // inside the temporary folder.
  const testsupport::CurrentFolder current(dir_.path());
  const ParsedGame game(kEchoIsles, "Host", {GameSlot{"Alder"}});
  // The spellings cover the absolute name, a relative name, a leading "./", doubled slashes with
  // "/./", a "kept/../kept" step, and the link followed by "..", both relative and absolute.
  for (const std::string& spelling :
       {file, std::string("deep/kept/a.w3g"), std::string("./deep/kept/a.w3g"),
        dir_.path() + "//deep/./kept//a.w3g", std::string("deep/kept/../kept/a.w3g"),
        std::string("link/../kept/a.w3g"), dir_.File("link/../kept/a.w3g")}) {
    SCOPED_TRACE(spelling);
    // Each spelling after the first names the stored entry, so the table keeps exactly one row.
    ASSERT_TRUE(Add(game, spelling));
    bool found = false;
    ASSERT_TRUE(library_.HasReplayFile(spelling, found));
    EXPECT_TRUE(found);
    // The stored name is the one returned by dir_.Write, whatever spelling was added.
    EXPECT_EQ(RawDatabase(path_).Rows("SELECT ReplayFilename FROM Replay"),
              std::vector<std::string>{file});
  }
  EXPECT_TRUE(prompter_.asked.empty()) << testing::PrintToString(Shown(prompter_));
}

TEST_F(ReplayLibraryTest, ReplaysShareTheRowsOfTheirMapAndPlayers) {
  // Both games use one map, and Brisk plays in both, so the second add writes only Cedar as a new
  // nickname. Alder is the first creator and so becomes nickname 1.
  const ParsedGame first(kEchoIsles, "Alder", {GameSlot{"Alder"}, GameSlot{"Brisk", 1}});
  const ParsedGame second(kEchoIsles, "Brisk", {GameSlot{"Brisk"}, GameSlot{"Cedar", 1}});
  ASSERT_TRUE(Add(first, "/r/1.w3g"));
  ASSERT_TRUE(Add(second, "/r/2.w3g"));
  RawDatabase raw(path_);
  EXPECT_EQ(raw.Rows("SELECT MapID FROM Replay"), (std::vector<std::string>{"1", "1"}));
  EXPECT_EQ(raw.Value("SELECT count(*) FROM Map"), "1");
  EXPECT_EQ(raw.Rows("SELECT Nickname FROM Nickname ORDER BY NicknameID"),
            (std::vector<std::string>{"Alder", "Brisk", "Cedar"}));
  EXPECT_EQ(library_.NicknameCount(), 3u);
}

TEST_F(ReplayLibraryTest, AnEmptySlotBetweenPlayersLeavesAGapInTheSlotNumbers) {
  // std::nullopt is an empty slot. Brisk keeps slot number 2 rather than moving up to 1.
  const ParsedGame game(kEchoIsles, "Host",
                        {GameSlot{"Alder"}, std::nullopt, GameSlot{"Brisk", 1}});
  ASSERT_TRUE(Add(game, "/r/gap.w3g"));
  RawDatabase raw(path_);
  EXPECT_EQ(raw.Rows("SELECT SlotNumber FROM ReplayPlayer"), (std::vector<std::string>{"0", "2"}));
  const ReplayEntry* entry = Group().At(0);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Players[1].Nickname, nullptr);
  EXPECT_EQ(entry->Players[2].Nickname->Nickname, "Brisk");
}

// Texts that must be stored and found as typed, and never change a statement.
const std::vector<std::string>& HostileTexts() {
  // Built once on first use. `bytes` holds every byte value from 1 to 255 in one string, without
  // 0. The other texts hold single and double quotes, SQL comment starts, the LIKE wildcards % and
  // _, backslashes and non-ASCII UTF-8.
  static const std::vector<std::string> texts = [] {
    std::string bytes;
    for (int c = 1; c < 256; ++c)
      bytes += static_cast<char>(c);
    return std::vector<std::string>{
        "it's",      "'; DROP TABLE Replay; --", "\"); DELETE FROM Map; --",
        "100%_done", "back\\slash \\' \\\"",     "Розовый Пони 無",
        bytes,
    };
  }();
  return texts;
}

TEST_F(ReplayLibraryTest, HostileTextInEveryFieldIsStoredAndFoundAsTyped) {
  const auto& texts = HostileTexts();
  // A decoy that none of the searches may find.
  const ParsedGame decoy("Maps\\decoy.w3x", "decoy", {GameSlot{"decoy"}});
  // Its map, creator, player and file name share no text with the others, so any search that
  // returns it has matched outside the text searched for.
  ASSERT_TRUE(Add(decoy, "/r/decoy.w3g"));
  for (size_t i = 0; i < texts.size(); ++i) {
    const std::string& text = texts[i];
    SCOPED_TRACE(i);
    // Every replay gets its own file name; the text stands in all its fields.
    const std::string file = "/r/" + std::to_string(i) + text;
    // The text is used as the map name, the player name and, with suffixes, as the creator and
    // second player. This gives every text column its own instance to search for.
    const ParsedGame game(text, text + "c", {GameSlot{text}, GameSlot{text + "2", 1}});
    ASSERT_TRUE(Add(game, file)) << testing::PrintToString(Shown(prompter_));
    // The counter just moved to the new row, so it is that replay's ID.
    const int32_t id = library_.MaxReplayID();

    // Read back through the library.
    TSearchCriteries byFile;
    byFile.FileName = file;
    ASSERT_EQ(Found(byFile), std::vector<std::string>{file});
    ReplayEntry* entry = library_.SearchResult().At(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->ReplayID, id);
    EXPECT_EQ(entry->Map->MapName, text);
    EXPECT_EQ(library_.FindNickname(entry->CreatorID)->Nickname, text + "c");
    EXPECT_EQ(entry->Players[0].Nickname->Nickname, text);
    ASSERT_TRUE(library_.UpdateReplay({entry, text, 4}));
    EXPECT_EQ(entry->ReplayComment, text);

    // Every text criterion finds it by the hostile text, and only it (with the files that share
    // the text as a part).
    TSearchCriteries criteria[4];
    criteria[0].MapName = text;
    criteria[1].Nickname = text + "2";
    criteria[2].Comment = text;
    criteria[3].FileName = text;
    for (const TSearchCriteries& criterion : criteria) {
      const std::vector<std::string> found = Found(criterion);
      EXPECT_NE(std::find(found.begin(), found.end(), file), found.end());
      EXPECT_EQ(std::find(found.begin(), found.end(), "/r/decoy.w3g"), found.end());
    }
    // No stored version is anything like these texts, so the version criterion must find nothing
    // at all.
    TSearchCriteries version;
    version.Version = text;
    EXPECT_TRUE(Found(version).empty());
  }
  // Stored unchanged, and no statement changed: every table and row is there.
  RawDatabase raw(path_);
  // One row per text, plus the decoy, in both Replay and Map.
  EXPECT_EQ(raw.Value("SELECT count(*) FROM Replay"), std::to_string(texts.size() + 1));
  EXPECT_EQ(raw.Value("SELECT count(*) FROM Map"), std::to_string(texts.size() + 1));
  for (size_t i = 0; i < texts.size(); ++i) {
    // The file name is rebuilt inside SQL from the map row. The decoy's map is 1 and text i's map
    // is i+2, so no raw text is put into this statement. Each comment must come back byte for
    // byte.
    EXPECT_EQ(raw.Rows("SELECT ReplayComment FROM Replay WHERE ReplayFilename = '/r/" +
                       std::to_string(i) + "' || (SELECT MapName FROM Map WHERE MapID = " +
                       std::to_string(i + 2) + ")"),
              std::vector<std::string>{texts[i]});
  }
  // Map, Nickname, Replay, ReplayPlayer and ReplayGroup make five tables. The count shows that
  // none was dropped along the way.
  EXPECT_EQ(raw.Value("SELECT count(*) FROM sqlite_master WHERE type = 'table'"), "5");
  EXPECT_TRUE(prompter_.asked.empty()) << testing::PrintToString(Shown(prompter_));
}

TEST_F(ReplayLibraryTest, ACommentWithAQuoteIsReadBackUnchanged) {
  const ParsedGame game(kEchoIsles, "Host", {GameSlot{"Alder"}});
  ASSERT_TRUE(Add(game, "/r/a.w3g"));
  // The comment holds a quote. The second Group() reloads from the database, so the check reads
  // the stored value rather than the object that was updated.
  ASSERT_TRUE(library_.UpdateReplay({Group().At(0), "Alder's best game", 3}));
  const ReplayEntry* entry = Group().At(0);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->ReplayComment, "Alder's best game");
  EXPECT_EQ(entry->Rating, 3);
}

TEST_F(ReplayLibraryTest, AnUpdateWithoutAReplayIsRefused) {
  // Without an entry, nothing is written. The refusal comes as a warning box in the SQLite error
  // form: the fixed text, with the message as caption.
  EXPECT_FALSE(library_.UpdateReplay({nullptr, "x", 2}));
  ASSERT_EQ(prompter_.asked.size(), 1u);
  EXPECT_EQ(prompter_.asked[0].text, "SQLite error");
  EXPECT_EQ(prompter_.asked[0].caption, "Не задан реплей для изменения.");
  EXPECT_EQ(prompter_.asked[0].icon, PromptIcon::Warning);
}

// The entry of a list made before its replay was deleted and its file added again (a new replay
// row): its rating and comment have no row to go to, and that is told instead of being taken for
// done.
TEST_F(ReplayLibraryTest, AnUpdateOfAReplayNoLongerStoredIsRefused) {
  const ParsedGame game(kEchoIsles, "Host", {GameSlot{"Alder"}});
  ASSERT_TRUE(Add(game, "/r/a.w3g"));
  // The pointer is kept while its row goes. The re-add creates a new row with ID 2, because IDs
  // are not reused, so an update of ID 1 reaches no row.
  ReplayEntry* stale = Group().At(0);
  ASSERT_NE(stale, nullptr);
  ASSERT_TRUE(library_.DeleteReplay(stale->ReplayID));
  ASSERT_TRUE(Add(game, "/r/a.w3g"));

  EXPECT_FALSE(library_.UpdateReplay({stale, "lost?", 5}));
  EXPECT_EQ(Shown(prompter_), std::vector<std::string>{"Не задан реплей для изменения."});
  // A refused update leaves the entry object as it was: the default rating 1 and "No Comment".
  EXPECT_EQ(stale->Rating, 1);
  EXPECT_EQ(stale->ReplayComment, "No Comment");
}

TEST_F(ReplayLibraryTest, TheEmptySearchListsEveryReplay) {
  // With no criteria, the statement keeps only the always-true term, so every replay matches.
  // Results come back in the order added.
  EXPECT_EQ(CReplayLibrary::SearchStatement({}),
            "SELECT Replay.ReplayID From Replay  Where ((1 = 1))");
  const ParsedGame game(kEchoIsles, "Host", {GameSlot{"Alder"}});
  ASSERT_TRUE(Add(game, "/r/a.w3g"));
  ASSERT_TRUE(Add(game, "/r/b.w3g"));
  EXPECT_EQ(Found({}), (std::vector<std::string>{"/r/a.w3g", "/r/b.w3g"}));
}

TEST_F(ReplayLibraryTest, AMapAndANicknameTogetherJoinTheFourTables) {
  TSearchCriteries criteria;
  criteria.MapName = "Echo";
  criteria.Nickname = "Brisk";
  const std::string statement = CReplayLibrary::SearchStatement(criteria);
  // rfind at position 0 tests that the statement starts with this text. The map and nickname
  // criteria add Map, Nickname and ReplayPlayer after Replay.
  EXPECT_EQ(statement.rfind(
                "SELECT Replay.ReplayID From Replay , Map, Nickname, ReplayPlayer Where (", 0),
            0u)
      << statement;
  for (const char* join :
       {"(Replay.MapID = Map.MapID)", "(Nickname.NicknameID = ReplayPlayer.NicknameID)",
        "(ReplayPlayer.ReplayID = Replay.ReplayID)"}) {
    EXPECT_NE(statement.find(join), std::string::npos) << join;
  }
  const ParsedGame echo(kEchoIsles, "Host", {GameSlot{"Alder"}, GameSlot{"Brisk", 1}});
  const ParsedGame other("Maps\\(4)LostTemple.w3m", "Host", {GameSlot{"Brisk"}});
  const ParsedGame without(kEchoIsles, "Host", {GameSlot{"Alder"}});
  ASSERT_TRUE(Add(echo, "/r/echo.w3g"));
  ASSERT_TRUE(Add(other, "/r/other.w3g"));
  ASSERT_TRUE(Add(without, "/r/without.w3g"));
  // `other` has Brisk on another map, and `without` has the map but no Brisk. Only echo meets both
  // criteria.
  EXPECT_EQ(Found(criteria), std::vector<std::string>{"/r/echo.w3g"});
}

TEST_F(ReplayLibraryTest, EachCriterionSelectsItsReplays) {
  // a: 1.26, 10 min, day 100, Orc second; b: 1.32, 30 min, day 200, rated 5; c: 2.0, 50 min.
  const ParsedGame a("Maps\\(2)EchoIsles.w3x", "Host",
                     {GameSlot{"Alder", 0, 0x01}, GameSlot{"Brisk", 1, 0x02}}, 26, 600'000);
  const ParsedGame b("Maps\\(4)LostTemple.w3m", "Host",
                     {GameSlot{"Cedar", 0, 0x08}, GameSlot{"Dune", 1, 0x04}}, 10032, 1'800'000);
  const ParsedGame c("Maps\\(8)Market.w3m", "Host",
                     {GameSlot{"Brisk", 0, 0x04}, GameSlot{"Eve", 1, 0x20}}, 10100, 3'000'000);
  ASSERT_TRUE(Add(a, "/r/alder vs brisk.w3g", 100));
  ASSERT_TRUE(Add(b, "/r/cedar vs dune.w3g", 200));
  ASSERT_TRUE(Add(c, "/r/brisk vs eve.w3g", 300));
  // An empty search lists a, b and c in ID order, so place 1 is b. b alone gets rating 5 and the
  // comment.
  library_.Search({});
  ASSERT_TRUE(library_.UpdateReplay({library_.SearchResult().At(1), "great game", 5}));

  const std::string A = "/r/alder vs brisk.w3g", B = "/r/cedar vs dune.w3g",
                    C = "/r/brisk vs eve.w3g";
  struct Case {
    const char* what;
    TSearchCriteries criteria;
    std::vector<std::string> found;
  };
  // Makes one criteria object and lets the case's lambda set a single field on it.
  const auto with = [](auto set) {
    TSearchCriteries criteria;
    set(criteria);
    return criteria;
  };
  // Traces: "BRISK" finds A and C, so names match regardless of case. "_r vs" finds A ("er vs")
  // and B ("ar vs"), which means _ matches any one character. "g%game" finds "great game", so % is
  // a wildcard too. Length and day bounds are inclusive: 1,800,000 and day 200 include b. "d"
  // matches Alder, Cedar and Dune. Brisk with at least 1,000,000 leaves only c.
  const std::vector<Case> cases = {
      {"file name", with([](auto& s) { s.FileName = "BRISK"; }), {A, C}},
      {"file name with _", with([](auto& s) { s.FileName = "_r vs"; }), {A, B}},
      {"version", with([](auto& s) { s.Version = "1.3"; }), {B}},
      {"rating", with([](auto& s) { s.Rating = 5; }), {B}},
      {"longest", with([](auto& s) { s.LongestLength = 1'800'000; }), {A, B}},
      {"shortest", with([](auto& s) { s.ShortestLength = 1'800'000; }), {B, C}},
      {"latest day", with([](auto& s) { s.LatestDay = 200; }), {A, B}},
      {"earliest day", with([](auto& s) { s.EarliestDay = 300; }), {C}},
      {"comment", with([](auto& s) { s.Comment = "great"; }), {B}},
      {"comment with %", with([](auto& s) { s.Comment = "g%game"; }), {B}},
      {"map", with([](auto& s) { s.MapName = "temple"; }), {B}},
      {"nickname", with([](auto& s) { s.Nickname = "Brisk"; }), {A, C}},
      // Cedar and Dune both play in b: b is listed once.
      {"nickname of two players", with([](auto& s) { s.Nickname = "d"; }), {A, B}},
      // Orc in the second slot, night elf in both b and c.
      {"race orc", with([](auto& s) { s.Race = 0x02; }), {A}},
      {"race night elf", with([](auto& s) { s.Race = 0x04; }), {B, C}},
      {"race random", with([](auto& s) { s.Race = 0x20; }), {C}},
      {"two criteria",
       with([](auto& s) {
         s.Nickname = "Brisk";
         s.ShortestLength = 1'000'000;
       }),
       {C}},
  };
  for (const Case& test : cases) {
    std::vector<std::string> found = Found(test.criteria);
    std::vector<std::string> expected = test.found;
    // Search order is not part of these checks, so both lists are sorted before comparing.
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected) << test.what;
  }
}

TEST_F(ReplayLibraryTest, ClearAllLeavesTheGroupReplaysAlone) {
  const ParsedGame game(kEchoIsles, "Host", {GameSlot{"Alder"}});
  ASSERT_TRUE(Add(game, "/r/a.w3g"));
  ASSERT_TRUE(library_.Search({}));
  ASSERT_FALSE(Group().empty());
  // The search result is emptied. All four data tables are emptied. A new "Replays" root is made
  // with the next group ID, 2, and no parent (0).
  ASSERT_TRUE(library_.ClearAll());

  EXPECT_TRUE(library_.SearchResult().empty());
  ASSERT_EQ(library_.RootGroups().size(), 1u);
  EXPECT_EQ(library_.FirstRootGroup()->GroupName, "Replays");
  // The counters keep their values: the new group is not group 1 again.
  EXPECT_EQ(library_.FirstRootGroup()->ReplayGroupID, 2);
  EXPECT_TRUE(library_.FirstRootGroup()->Children.empty());
  EXPECT_TRUE(Group().empty());
  EXPECT_EQ(library_.MapCount(), 0u);
  EXPECT_EQ(library_.NicknameCount(), 0u);
  RawDatabase raw(path_);
  for (const char* table : {"Map", "Nickname", "Replay", "ReplayPlayer"})
    EXPECT_EQ(raw.Value(std::string("SELECT count(*) FROM ") + table), "0") << table;
  EXPECT_EQ(raw.Rows("SELECT * FROM ReplayGroup"), std::vector<std::string>{"2|Replays|0"});

  // Adding goes on with fresh map and nickname rows and a new ID.
  ASSERT_TRUE(Add(game, "/r/a.w3g"));
  EXPECT_EQ(raw.Rows("SELECT ReplayID, MapID, ReplayGroupID FROM Replay"),
            std::vector<std::string>{"2|2|2"});
}

TEST_F(ReplayLibraryTest, TheGroupTreeIsBuiltFromRowsInAnyOrder) {
  // Children before their parents, a deep chain, a parent that does not exist, two groups that
  // name each other and one that names itself.
  RawDatabase raw(path_);
  // Children come before their parents. 5→4→3→1 forms a chain. 7 names a missing parent, 8 and 9
  // name each other, and 10 names itself.
  raw.Exec(
      "INSERT INTO ReplayGroup VALUES (5, 'Deep', 4);"
      "INSERT INTO ReplayGroup VALUES (4, 'Middle', 3);"
      "INSERT INTO ReplayGroup VALUES (3, 'Top', 1);"
      "INSERT INTO ReplayGroup VALUES (6, 'Sibling', 1);"
      "INSERT INTO ReplayGroup VALUES (7, 'Orphan', 99);"
      "INSERT INTO ReplayGroup VALUES (8, 'Ping', 9);"
      "INSERT INTO ReplayGroup VALUES (9, 'Pong', 8);"
      "INSERT INTO ReplayGroup VALUES (10, 'Self', 10);");
  ASSERT_TRUE(library_.ReloadGroups());
  const auto names = [](const std::vector<GroupEntry*>& groups) {
    std::vector<std::string> list;
    for (const GroupEntry* group : groups)
      list.push_back(group->GroupName);
    return list;
  };
  // Each list holds the group read last first.
  EXPECT_EQ(names(library_.RootGroups()),
            (std::vector<std::string>{"Self", "Pong", "Orphan", "Replays"}));
  const GroupEntry* replays = library_.FindGroup(1);
  ASSERT_NE(replays, nullptr);
  EXPECT_EQ(names(replays->Children), (std::vector<std::string>{"Sibling", "Top"}));
  const GroupEntry* deep = library_.FindGroup(5);
  ASSERT_NE(deep, nullptr);
  std::vector<std::string> path;
  // The walk climbs Parent links until the root, whose Parent is nullptr.
  for (const GroupEntry* group = deep; group != nullptr; group = group->Parent)
    path.push_back(group->GroupName);
  EXPECT_EQ(path, (std::vector<std::string>{"Deep", "Middle", "Top", "Replays"}));
  // Of two groups that name each other, the one whose link would close the circle is a root.
  EXPECT_EQ(names(library_.FindGroup(9)->Children), std::vector<std::string>{"Ping"});
  // A group naming itself is a root with no children.
  EXPECT_TRUE(library_.FindGroup(10)->Children.empty());
}

TEST_F(ReplayLibraryTest, DeletedReplaysGoWithTheirPlayersAndTheirIDsAreNotUsedAgain) {
  const ParsedGame game(kEchoIsles, "Host", {GameSlot{"Alder"}, GameSlot{"Brisk", 1}});
  ASSERT_TRUE(Add(game, "/r/a.w3g"));
  ASSERT_TRUE(Add(game, "/r/b.w3g"));
  ReplayList& list = Group();
  ASSERT_EQ(list.size(), 2u);
  // Deletes b, whose ID is 2. The next add gets ID 3, and b's player rows go with it.
  ASSERT_TRUE(library_.DeleteReplay(list.At(1)->ReplayID));
  ASSERT_TRUE(Add(game, "/r/c.w3g"));
  RawDatabase raw(path_);
  EXPECT_EQ(raw.Rows("SELECT ReplayID, ReplayFilename FROM Replay"),
            (std::vector<std::string>{"1|/r/a.w3g", "3|/r/c.w3g"}));
  EXPECT_EQ(raw.Rows("SELECT DISTINCT ReplayID FROM ReplayPlayer"),
            (std::vector<std::string>{"1", "3"}));
  // A list made before shows nothing for the replay deleted since.
  ASSERT_TRUE(library_.Search({}));
  // The result list was made while replays 1 and 3 were stored. It keeps two places, but the
  // second no longer yields an entry.
  ASSERT_TRUE(library_.DeleteReplay(3));
  EXPECT_EQ(Files(library_.SearchResult()), (std::vector<std::string>{"/r/a.w3g", "(none)"}));
}

TEST_F(ReplayLibraryTest, TheCountersAreReadWhenTheDatabaseIsOpened) {
  const ParsedGame game(kEchoIsles, "Host", {GameSlot{"Alder"}, GameSlot{"Brisk", 1}});
  ASSERT_TRUE(Add(game, "/r/a.w3g"));
  ASSERT_TRUE(Add(game, "/r/b.w3g"));
  // A second instance on the same file. Its counters and its map and nickname lookups come from
  // the rows read at Open, not from the first instance.
  CReplayLibrary again(prompter_);
  ASSERT_EQ(again.Open(path_), CollectionOpen::Opened);
  EXPECT_EQ(again.MaxReplayID(), 2);
  EXPECT_EQ(again.MaxNicknameID(), 3);
  EXPECT_EQ(again.MaxMapID(), 1);
  EXPECT_EQ(again.MaxGroupID(), 1);
  EXPECT_EQ(again.FindMapByName(kEchoIsles)->MapID, 1);
  EXPECT_EQ(again.FindNicknameByName("Brisk")->NicknameID, 3);
}

// The rows of a database that point to rows that are not there: replays without their map,
// creator or group, players without their nickname, and maps or nicknames stored twice.
std::vector<std::string> BrokenLinks(RawDatabase& raw) {
  std::vector<std::string> broken;
  // Each check's rows are prefixed with its label. An empty result means every link resolves and
  // no map or nickname name is stored twice.
  const std::pair<const char*, const char*> checks[] = {
      {"map", "SELECT ReplayID FROM Replay WHERE MapID NOT IN (SELECT MapID FROM Map)"},
      {"creator",
       "SELECT ReplayID FROM Replay WHERE CreatorID NOT IN (SELECT NicknameID FROM Nickname)"},
      {"group",
       "SELECT ReplayID FROM Replay WHERE ReplayGroupID NOT IN (SELECT ReplayGroupID "
       "FROM ReplayGroup)"},
      {"player",
       "SELECT ReplayID FROM ReplayPlayer WHERE NicknameID NOT IN (SELECT NicknameID "
       "FROM Nickname)"},
      {"map twice", "SELECT MapName FROM Map GROUP BY MapName HAVING count(*) > 1"},
      {"nickname twice", "SELECT Nickname FROM Nickname GROUP BY Nickname HAVING count(*) > 1"},
  };
  for (const auto& [what, sql] : checks) {
    for (const std::string& row : raw.Rows(sql))
      broken.push_back(std::string(what) + " " + row);
  }
  return broken;
}

// The program holds the database open while another connection (a quorvel-cli import or clear)
// writes to it. The program's next writes start from what the file holds then: they neither fail
// on IDs the other took nor point at maps, nicknames or groups it deleted, and they land in the
// group the program shows.
TEST_F(ReplayLibraryTest, AnotherWriterInBetweenLeavesTheNextAddWhole) {
  const ParsedGame first(kEchoIsles, "Host", {GameSlot{"Alder"}, GameSlot{"Brisk", 1}});
  const ParsedGame theirs("Maps\\Theirs.w3x", "Them", {GameSlot{"Xeno"}, GameSlot{"Alder", 1}});
  const ParsedGame next("Maps\\Next.w3x", "Host", {GameSlot{"Alder"}, GameSlot{"Cedar", 1}});
  struct Case {
    const char* what;
    std::function<bool(CReplayLibrary&)> between;
    std::vector<std::string> files;  // in the first group afterwards
  };
  // Adds without a day, in whatever group the given library shows as its first root at that
  // moment.
  const auto add = [](CReplayLibrary& other, const ParsedGame& game, const char* file) {
    TExtReplayInfo info;
    info.Info = game.info();
    info.ReplayFilename = file;
    info.ReplayGroupID = other.FirstRootGroup()->ReplayGroupID;
    return other.AddReplay(info);
  };
  // "clears" gives the root group a new ID and drops first.w3g. "deletes the replay" removes ID 1,
  // which is first.w3g. In each case next.w3g must join the group that survives.
  const std::vector<Case> cases = {
      {"adds a replay with a new map and players",
       [&](CReplayLibrary& other) { return add(other, theirs, "/r/theirs.w3g"); },
       {"/r/first.w3g", "/r/theirs.w3g", "/r/next.w3g"}},
      {"clears the collection",
       [](CReplayLibrary& other) { return other.ClearAll(); },
       {"/r/next.w3g"}},
      {"clears and adds",
       [&](CReplayLibrary& other) {
         return other.ClearAll() && add(other, theirs, "/r/theirs.w3g");
       },
       {"/r/theirs.w3g", "/r/next.w3g"}},
      {"deletes the replay",
       [](CReplayLibrary& other) { return other.DeleteReplay(1); },
       {"/r/next.w3g"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    OwnCollection own;
    CReplayLibrary& program = own.library;
    const std::string& path = own.path;
    ASSERT_TRUE(add(program, first, "/r/first.w3g"));
    {
      // The second connection lives only in this scope, so it is closed before the program writes
      // again.
      CReplayLibrary other(own.prompter);
      ASSERT_EQ(other.Open(path), CollectionOpen::Opened);
      ASSERT_TRUE(test.between(other));
    }
    TQuorvel_Is_Here context;
    // The context stores a non-const pointer, while ParsedGame hands out a const one. The add is
    // expected only to read from it.
    context.Info = const_cast<GeneralInfo*>(next.info());
    context.ReplayPath = "/r/next.w3g";
    EXPECT_TRUE(program.AddToCollection(context, kDay));
    RawDatabase raw(path);
    EXPECT_EQ(BrokenLinks(raw), std::vector<std::string>{});
    // The program's own first root group must be the one the file now holds. Otherwise the list
    // would miss next.w3g or show the deleted group.
    ASSERT_TRUE(program.LoadGroup(*program.FirstRootGroup()));
    std::vector<std::string> files = Files(program.GroupReplays());
    std::sort(files.begin(), files.end());
    std::vector<std::string> expected = test.files;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files, expected);
    for (size_t i = 0; i < program.GroupReplays().size(); ++i) {
      const ReplayEntry* entry = program.GroupReplays().At(i);
      ASSERT_NE(entry, nullptr);
      // Every replay must resolve its map and its second player. A cached ID pointing at a row the
      // other connection deleted would leave these null.
      EXPECT_NE(entry->Map, nullptr) << entry->ReplayFilename;
      EXPECT_NE(entry->Players[1].Nickname, nullptr) << entry->ReplayFilename;
    }
    EXPECT_TRUE(own.prompter.asked.empty()) << testing::PrintToString(Shown(own.prompter));
  }
}

// What another connection changed is read when the window asks for it: the groups after a clear,
// and the maps and nicknames of the replays it added.
TEST_F(ReplayLibraryTest, ReadChangesTakesWhatAnotherConnectionWrote) {
  const ParsedGame theirs("Maps\\Theirs.w3x", "Them", {GameSlot{"Xeno"}});
  {
    CReplayLibrary other(prompter_);
    ASSERT_EQ(other.Open(path_), CollectionOpen::Opened);
    // The clear makes group 2, and the add that follows gets replay ID 1 because the fresh file's
    // counter stood at 0.
    ASSERT_TRUE(other.ClearAll());
    TExtReplayInfo info;
    info.Info = theirs.info();
    info.ReplayFilename = "/r/theirs.w3g";
    info.ReplayGroupID = other.FirstRootGroup()->ReplayGroupID;
    ASSERT_TRUE(other.AddReplay(info));
  }
  // Without this call, the library would still show group 1 and would know neither the new map nor
  // the nickname Xeno.
  ASSERT_TRUE(library_.ReadChanges());
  EXPECT_EQ(library_.FirstRootGroup()->ReplayGroupID, 2);
  EXPECT_EQ(library_.MaxGroupID(), 2);
  EXPECT_EQ(library_.MaxReplayID(), 1);
  ASSERT_NE(library_.FindMapByName("Maps\\Theirs.w3x"), nullptr);
  const ReplayEntry* entry = Group().At(0);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Players[0].Nickname->Nickname, "Xeno");
  EXPECT_TRUE(prompter_.asked.empty()) << testing::PrintToString(Shown(prompter_));
}

TEST_F(ReplayLibraryTest, ListsOfManyReplaysAreReadPageByPage) {
  // Two full pages plus five. The indices checked below cover the last entry, the first, and both
  // sides of the first page boundary.
  const size_t count = ReplayList::kPageSize * 2 + 5;
  std::vector<CollectionAdd> adds(count);
  for (size_t i = 0; i < count; ++i) {
    const ParsedGame game(kEchoIsles, "Host",
                          {GameSlot{"P" + std::to_string(i)}, GameSlot{"Q", 1}});
    adds[i].ReplayFilename = "/r/" + std::to_string(i) + ".w3g";
    // Each add gets its own player P<i> and shares Q. A mix-up between pages would show a wrong P
    // number.
    adds[i].Game = StoredGameOf(*game.info());
  }
  ASSERT_TRUE(library_.AddToCollection(adds));
  ReplayList& list = Group();
  ASSERT_EQ(list.size(), count);
  for (const size_t i : {count - 1, size_t{0}, ReplayList::kPageSize, ReplayList::kPageSize - 1}) {
    const ReplayEntry* entry = list.At(i);
    ASSERT_NE(entry, nullptr) << i;
    EXPECT_EQ(entry->ReplayFilename, "/r/" + std::to_string(i) + ".w3g");
    EXPECT_EQ(entry->Players[0].Nickname->Nickname, "P" + std::to_string(i));
    EXPECT_EQ(entry->Players[1].Nickname->Nickname, "Q");
  }
  // A place past the end yields nullptr rather than reading anything.
  EXPECT_EQ(list.At(count), nullptr);
}

TEST_F(ReplayLibraryTest, RemoveMissingDeletesTheReplaysWhoseFileIsGone) {
  const std::string kept = dir_.Write("kept.w3g", {1});
  const std::string gone = dir_.Write("gone.w3g", {1});
  const ParsedGame game(kEchoIsles, "Host", {GameSlot{"Alder"}});
  ASSERT_TRUE(Add(game, kept));
  ASSERT_TRUE(Add(game, gone));
  // This file is never created, so it counts as missing along with the one removed below.
  ASSERT_TRUE(Add(game, dir_.File("never/there.w3g")));
  std::filesystem::remove(gone);
  size_t removed = 0;
  ASSERT_TRUE(library_.RemoveMissing(&removed));
  EXPECT_EQ(removed, 2u);
  EXPECT_EQ(Files(Group()), std::vector<std::string>{kept});
  RawDatabase raw(path_);
  // Only the kept replay's single player row remains. The players of both removed entries went
  // with them.
  EXPECT_EQ(raw.Value("SELECT count(*) FROM ReplayPlayer"), "1");
}

// A database written before the names were made absolute and plain holds several entries of one
// file. Each file keeps one entry under its plain name, with the rating and comments the user
// gave any of them; the players of the others go with them.
TEST_F(ReplayLibraryTest, RemoveDuplicatesKeepsOneEntryPerFileWithWhatTheUserGaveIt) {
  std::filesystem::create_directories(dir_.File("r/sub"));
  const std::string r = dir_.File("r");
  const ParsedGame game(kEchoIsles, "Host", {GameSlot{"Alder"}, GameSlot{"Brisk", 1}});
  // ID: the name it is given below, its rating and comment.
  struct Stored {
    std::string name;
    int rating;
    std::string comment;
  };
  // Each row is added under a placeholder name and then renamed with raw SQL. This stores
  // spellings that an add through the library would make plain. IDs 1 to 11 follow the order of
  // this list.
  const std::vector<Stored> stored = {
      {r + "/a.w3g", 1, "No Comment"},            // 1: a, plain
      {r + "//a.w3g", 4, "No Comment"},           // 2: a, rated
      {r + "/sub/../a.w3g", 1, "No Comment"},     // 3: a
      {r + "/./b.w3g", 1, "first look"},          // 4: b, commented
      {r + "/b.w3g", 2, "No Comment"},            // 5: b, rated
      {r + "/sub/./../b.w3g", 1, "second look"},  // 6: b, commented
      {r + "/c.w3g", 1, "No Comment"},            // 7: c
      {r + "/./c.w3g", 1, "No Comment"},          // 8: c
      {r + "//./d.w3g", 3, "alone"},              // 9: d, once
      {"relative/e.w3g", 1, "No Comment"},        // 10: relative to nothing known
      {"relative/./e.w3g", 1, "No Comment"},      // 11
  };
  RawDatabase raw(path_);
  for (size_t i = 0; i < stored.size(); ++i) {
    ASSERT_TRUE(Add(game, "/r/" + std::to_string(i) + ".w3g"));
    raw.Exec("UPDATE Replay SET ReplayFilename = '" + stored[i].name +
             "', Rating = " + std::to_string(stored[i].rating) + ", ReplayComment = '" +
             stored[i].comment + "' WHERE ReplayID = " + std::to_string(i + 1));
  }

  size_t removed = 0;
  ASSERT_TRUE(library_.RemoveDuplicates(&removed));
  // Five are removed: two of a, two of b and one of c. d keeps its only row under the plain name,
  // and the relative e names are left as they are.
  EXPECT_EQ(removed, 5u);
  // a keeps row 2, the rated one. b keeps row 6 with rating 2 and both comments joined by a
  // newline in ID order. c keeps row 8. The names kept are the plain forms.
  EXPECT_EQ(raw.Rows("SELECT ReplayID, ReplayFilename, Rating, ReplayComment FROM Replay ORDER "
                     "BY ReplayID"),
            (std::vector<std::string>{
                "2|" + r + "/a.w3g|4|No Comment",
                "6|" + r + "/b.w3g|2|first look\nsecond look",
                "8|" + r + "/c.w3g|1|No Comment",
                "9|" + r + "/d.w3g|3|alone",
                "10|relative/e.w3g|1|No Comment",
                "11|relative/./e.w3g|1|No Comment",
            }));
  EXPECT_EQ(raw.Rows("SELECT DISTINCT ReplayID FROM ReplayPlayer ORDER BY ReplayID"),
            (std::vector<std::string>{"2", "6", "8", "9", "10", "11"}));
  // An add of the file now finds its entry.
  bool found = false;
  // The file is named through another spelling, and it now finds the single remaining b entry.
  ASSERT_TRUE(library_.HasReplayFile(r + "/sub/../b.w3g", found));
  EXPECT_TRUE(found);
  // Nothing more to do.
  ASSERT_TRUE(library_.RemoveDuplicates(&removed));
  EXPECT_EQ(removed, 0u);
  EXPECT_TRUE(prompter_.asked.empty()) << testing::PrintToString(Shown(prompter_));
}

TEST_F(ReplayLibraryTest, ExecuteReportsSQLitesMessage) {
  EXPECT_TRUE(library_.Execute("UPDATE Replay SET Rating = 2"));
  // A failing statement returns false and shows SQLite's message as the caption of an error box.
  EXPECT_FALSE(library_.Execute("UPDATE NoSuchTable SET x = 1"));
  EXPECT_EQ(Shown(prompter_), std::vector<std::string>{"no such table: NoSuchTable"});
}

// ---- Failures -------------------------------------------------------------------------------

TEST_F(ReplayLibraryTest, AnAddThatFailsHalfWayKeepsTheEarlierEntry) {
  const ParsedGame first(kEchoIsles, "Host", {GameSlot{"Alder"}, GameSlot{"Brisk", 1}});
  ASSERT_TRUE(Add(first, "/r/a.w3g"));
  ASSERT_TRUE(library_.UpdateReplay({Group().At(0), "keep me", 5}));
  RawDatabase raw(path_);
  const std::vector<std::string> before = raw.Rows("SELECT * FROM Replay");
  const std::vector<std::string> playersBefore = raw.Rows("SELECT * FROM ReplayPlayer");
  // The second player row of the new entry is refused, after the earlier entry was deleted and a
  // new map and new nicknames were written.
  raw.Exec(
      "CREATE TRIGGER RefuseSecondPlayer BEFORE INSERT ON ReplayPlayer WHEN NEW.SlotNumber = 1 "
      "BEGIN SELECT RAISE(ABORT, 'player refused'); END;");
  const ParsedGame second("Maps\\New.w3x", "NewHost", {GameSlot{"Cedar"}, GameSlot{"Dune", 1}});
  const int32_t maxReplay = library_.MaxReplayID();

  // The same file with another game takes the refresh path. The whole add is rolled back, so the
  // old rows, comment and counts return.
  EXPECT_FALSE(Add(second, "/r/a.w3g"));
  EXPECT_EQ(Shown(prompter_), std::vector<std::string>{"player refused"});
  EXPECT_EQ(raw.Rows("SELECT * FROM Replay"), before);
  EXPECT_EQ(raw.Rows("SELECT * FROM ReplayPlayer"), playersBefore);
  EXPECT_EQ(raw.Value("SELECT count(*) FROM Map"), "1");
  EXPECT_EQ(raw.Value("SELECT count(*) FROM Nickname"), "3");
  // Nor does the memory keep what was rolled back.
  EXPECT_EQ(library_.FindMapByName("Maps\\New.w3x"), nullptr);
  EXPECT_EQ(library_.FindNicknameByName("Cedar"), nullptr);
  EXPECT_EQ(library_.MaxReplayID(), maxReplay);
  const ReplayEntry* entry = Group().At(0);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->ReplayComment, "keep me");

  // Without the trigger the same add goes through, its map and nicknames written again.
  raw.Exec("DROP TRIGGER RefuseSecondPlayer");
  ASSERT_TRUE(Add(second, "/r/a.w3g"));
  EXPECT_EQ(raw.Rows("SELECT MapName FROM Map JOIN Replay USING (MapID)"),
            std::vector<std::string>{"Maps\\New.w3x"});
  // After the failure, the next add writes the map and nicknames again rather than relying on rows
  // that were rolled back.
  EXPECT_EQ(raw.Value("SELECT count(*) FROM Nickname WHERE Nickname IN ('Cedar', 'Dune', "
                      "'NewHost')"),
            "3");
}

TEST_F(ReplayLibraryTest, AFailedAddInABatchIsUndoneAloneAndTheBatchIsWritten) {
  RawDatabase raw(path_);
  raw.Exec(
      "CREATE TRIGGER RefuseBad BEFORE INSERT ON Replay WHEN NEW.ReplayFilename = '/r/bad.w3g' "
      "BEGIN SELECT RAISE(ABORT, 'bad file'); END;");
  const ParsedGame good(kEchoIsles, "Host", {GameSlot{"Alder"}});
  const ParsedGame bad("Maps\\Bad.w3x", "Host", {GameSlot{"Bad"}});
  std::vector<CollectionAdd> adds(3);
  // Each tuple binds one add to its game and file name. The loop fills the three adds in order.
  for (const auto& [add, game, file] :
       {std::tuple{&adds[0], &good, "/r/1.w3g"}, std::tuple{&adds[1], &bad, "/r/bad.w3g"},
        std::tuple{&adds[2], &good, "/r/2.w3g"}}) {
    add->ReplayFilename = file;
    add->Game = StoredGameOf(*game->info());
  }
  // Each add is handed on after its failure was told.
  std::vector<std::string> told;
  // The callback runs after each add, once that add's prompts are shown. A false result reports
  // that the batch had a failure, yet the good adds are still written.
  EXPECT_FALSE(library_.AddToCollection(adds, [&](const CollectionAdd& add) {
    told.push_back(add.ReplayFilename + ": " + testing::PrintToString(Shown(prompter_)));
  }));
  EXPECT_EQ(told, (std::vector<std::string>{
                      "/r/1.w3g: {}",
                      "/r/bad.w3g: { \"bad file\", \"message: Cant add replay to DB\" }",
                      "/r/2.w3g: { \"bad file\", \"message: Cant add replay to DB\" }",
                  }));
  EXPECT_EQ(adds[0].Outcome, AddOutcome::Added);
  EXPECT_EQ(adds[1].Outcome, AddOutcome::Failed);
  EXPECT_EQ(adds[2].Outcome, AddOutcome::Added);
  // The bad add's map and its nickname Bad are rolled back, both in the file and in memory, so
  // only EchoIsles remains.
  EXPECT_EQ(raw.Rows("SELECT ReplayFilename FROM Replay"),
            (std::vector<std::string>{"/r/1.w3g", "/r/2.w3g"}));
  EXPECT_EQ(raw.Value("SELECT count(*) FROM Map"), "1");
  EXPECT_EQ(library_.FindNicknameByName("Bad"), nullptr);
}

TEST_F(ReplayLibraryTest, AddToCollectionTellsOfAFailure) {
  RawDatabase raw(path_);
  // Without ReplayPlayer, every add fails when it reaches the players.
  raw.Exec("DROP TABLE ReplayPlayer");
  const ParsedGame game(kEchoIsles, "Host", {GameSlot{"Alder"}});
  TQuorvel_Is_Here context;
  context.Info = const_cast<GeneralInfo*>(game.info());
  context.ReplayPath = "/r/a.w3g";
  EXPECT_FALSE(library_.AddToCollection(context, kDay));
  // The SQLite error comes first, then a message box captioned "Quorvel". The replay row written
  // before the failure is rolled back too.
  EXPECT_EQ(Shown(prompter_), (std::vector<std::string>{"no such table: ReplayPlayer",
                                                        "message: Cant add replay to DB"}));
  EXPECT_EQ(prompter_.asked.back().caption, "Quorvel");
  EXPECT_EQ(raw.Value("SELECT count(*) FROM Replay"), "0");
}

TEST_F(ReplayLibraryTest, AnAnalysedReplayStoredAlreadyKeepsItsRatingAndComment) {
  const ParsedGame game(kEchoIsles, "Host", {GameSlot{"Alder"}});
  TQuorvel_Is_Here context;
  context.Info = const_cast<GeneralInfo*>(game.info());
  context.ReplayPath = "/r/a.w3g";
  ASSERT_TRUE(library_.AddAnalysedReplay(context, kDay));
  ReplayEntry* entry = Group().At(0);
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(library_.UpdateReplay({entry, "a good game", 5}));

  // The same file analysed again, on a later day.
  EXPECT_TRUE(library_.AddAnalysedReplay(context, kDay + 3));
  RawDatabase raw(path_);
  EXPECT_EQ(raw.Rows("SELECT ReplayID, ReplayInsertDate, Rating, ReplayComment FROM Replay"),
            std::vector<std::string>{"1|46000|5|a good game"});
  // Another file is added.
  context.ReplayPath = "/r/b.w3g";
  // A new path makes a second row.
  EXPECT_TRUE(library_.AddAnalysedReplay(context, kDay + 3));
  EXPECT_EQ(raw.Value("SELECT count(*) FROM Replay"), "2");
  EXPECT_TRUE(prompter_.asked.empty()) << testing::PrintToString(Shown(prompter_));
}

}  // namespace
