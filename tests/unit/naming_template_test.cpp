// Naming templates expanded against replays opened with the real libvantrel.so.
#include "services/naming_template.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "services/replay_sort.h"
#include "services/single_rename.h"
#include "support/services_fixture.h"

namespace {

using testsupport::FixedDay;
using testsupport::GameOf;
using testsupport::HeaderOf;

// Tests run on main_ from the fixture base, which each test fills by writing a replay and opening
// it with QuickOpen.
class NamingTemplateTest : public testsupport::ServicesTest {
 protected:
  // Opens a 1.22 game of 1:02:05 on Echo Isles: A (Orc) against B (Human).
  void OpenEchoIsles() {
    // Two players, on teams 0 and 1.
    testsupport::GameBuilder game = GameOf({{"A", 0, 0x02}, {"B", 1, 0x01}});
    game.gameName = "Friday game";
    game.creator = "Maker";
    // The length 3725000 is 3725 seconds, which is 62 minutes and 5 seconds, so {TimeOfGame} gives
    // 1:2:5.
    path_ = WriteGame("game.w3g", game, HeaderOf(22, 3725000));
    ASSERT_TRUE(QuickOpen(main_, path_));
    // Checked separately from the open, since an open can return true while the parse itself
    // failed.
    ASSERT_FALSE(main_.ParseFailed);
  }
  std::string path_;
};

TEST_F(NamingTemplateTest, TheDefaultTemplateOnAFixedDayAndDateFormat) {
  OpenEchoIsles();
  // The default template from the fixture's properties.
  EXPECT_EQ(main_.Property->Quorvel_Template, "[{Date}]{Players}_{Map}[{Version}]");
  // File-name mode appends ".w3g"; the date comes from the fixture's fixed day and default date
  // format.
  EXPECT_EQ(FileNameFromTemplate(main_, main_.Property->Quorvel_Template),
            "[05.03.2026]A (Orc)-vs-B (Hum)_(2)EchoIsles[1.22].w3g");
}

// The short date of many languages holds a '/' (or another character no name may hold): in a
// name each becomes '-', in a text the date stays as the language writes it.
TEST_F(NamingTemplateTest, TheDateIsWrittenInTheShortFormatOfTheLocale) {
  OpenEchoIsles();
  const struct {
    const char* locale;
    const char* name;
    const char* text;
  } cases[] = {
      {"ru_RU", "05.03.2026.w3g", "05.03.2026"}, {"de_DE", "05.03.26.w3g", "05.03.26"},
      {"en_US", "3-5-26.w3g", "3/5/26"},         {"en_GB", "05-03-2026.w3g", "05/03/2026"},
      {"fr_FR", "05-03-2026.w3g", "05/03/2026"}, {"ja_JP", "2026-03-05.w3g", "2026/03/05"},
      {"zh_CN", "2026-3-5.w3g", "2026/3/5"},
  };
  for (const auto& c : cases) {
    // The day is fixed and only the locale changes, so each difference in the results comes from
    // the locale's short date format.
    const Calendar calendar = Calendar::ForLocale([] { return FixedDay(); }, c.locale);
    EXPECT_EQ(FileNameFromTemplate(main_, "{Date}", calendar), c.name) << c.locale;
    EXPECT_EQ(TextFromTemplate(main_, "{Date}", calendar), c.text) << c.locale;
  }
}

// In every language the default template names a replay that the rename takes, and the sorts by
// date make their folders.
TEST_F(NamingTemplateTest, InEveryLocaleTheDefaultNameRenamesAndTheDateSortsMakeAFolder) {
  for (const char* locale : {"en_US", "en_GB", "fr_FR", "de_DE", "ru_RU", "ja_JP", "zh_CN"}) {
    SCOPED_TRACE(locale);
    const Calendar calendar = Calendar::ForLocale([] { return FixedDay(); }, locale);
    // Each locale gets its own folder and replay, so renames and moves from one locale never meet
    // another's files.
    const std::string folder = Folder(locale);
    const std::string replay = WriteGame(std::string(locale) + "/game.w3g",
                                         GameOf({{"A", 0, 0x02}, {"B", 1, 0x01}}), HeaderOf(22));
    ASSERT_TRUE(QuickOpen(main_, replay));
    SingleRename rename;
    rename.Open(main_, folder, "game.w3g", calendar);
    // NewName() goes into the failure message so a refused name can be seen.
    ASSERT_EQ(rename.Accept(), SingleRename::Status::Renamed) << rename.NewName();
    const std::string renamed = folder + "/" + rename.NewName();
    EXPECT_TRUE(std::filesystem::is_regular_file(renamed)) << renamed;

    // Both date-based criteria are tried on the same renamed file, and the file is moved back
    // after each one.
    for (const int32_t criterion : {kSortToday, kSortFileDate}) {
      const SortResult sorted =
          SortFile(main_, folder, rename.NewName(), criterion, SortMode::Move, calendar);
      ASSERT_EQ(sorted.status, SortStatus::Moved) << criterion;
      EXPECT_TRUE(std::filesystem::is_regular_file(sorted.target)) << sorted.target;
      // Back for the next criterion.
      ASSERT_EQ(std::rename(sorted.target.c_str(), renamed.c_str()), 0);
    }
  }
}

// Each case is expanded in file-name mode and in text mode; only file-name mode turns ':' into '-'
// and appends ".w3g", as {TimeOfGame} giving 1-2-5 against 1:2:5 shows.
TEST_F(NamingTemplateTest, EveryTokenAndTheScanOfTheBraces) {
  OpenEchoIsles();
  const struct {
    std::string input;
    std::string fileName;  // file-name mode
    std::string text;      // text mode
  } cases[] = {
      {"{Day}-{Month}-{YearShort}", "05-03-26.w3g", "05-03-26"},
      {"{Year}", "2026.w3g", "2026"},
      {"{Version} {Type} {TimeOfGame} {NumOfPlayer}", "1.22 Custom 1-2-5 2.w3g",
       "1.22 Custom 1:2:5 2"},
      {"{GameName}/{Creater}", "Friday game/Maker.w3g", "Friday game/Maker"},
      {"{Players}", "A (Orc)-vs-B (Hum).w3g", "A (Orc)-vs-B (Hum)"},
      {"{#BR#}", "\r\n.w3g", "\r\n"},
      {"{Foo}", "{Foo}.w3g", "{Foo}"},
      {"{map}", "{map}.w3g", "{map}"},  // names are compared with their letter case
      {"abc{Map", "abc", "abc"},        // an unclosed brace swallows the rest, suffix included
      {"{Map}}", "(2)EchoIsles(2)EchoIsles.w3g", "(2)EchoIsles(2)EchoIsles"},
      {"}x", "{}x.w3g", "{}x"},                           // the value of the empty token
      {"{Ver{Map}", "(2)EchoIsles.w3g", "(2)EchoIsles"},  // a '{' drops what was collected
      {"a{}b", "a{}b.w3g", "a{}b"},
      {"", ".w3g", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileNameFromTemplate(main_, c.input), c.fileName) << c.input;
    EXPECT_EQ(TextFromTemplate(main_, c.input), c.text) << c.input;
  }
  // In text mode {FileName} gives the full path the replay was opened from.
  EXPECT_EQ(TextFromTemplate(main_, "{FileName}"), path_);
}

TEST(NamingTemplateBraces, AnUnclosedBraceIsAnErrorOfTheTemplate) {
  const struct {
    const char* text;
    bool closed;
  } cases[] = {
      {"[{Date}]{Players}_{Map}[{Version}]", true},
      {"", true},
      {"plain", true},
      {"}x", true},
      {"{Map}}", true},
      {"x{Map", false},
      {"{", false},
      {"{Ver{Map}", false},
  };
  // The check is false only when some '{' has no '}' after it; a stray '}' alone is allowed.
  for (const auto& c : cases)
    EXPECT_EQ(TemplateIsClosed(c.text), c.closed) << c.text;
}

TEST_F(NamingTemplateTest, WithoutAResultTheTokensOfTheResultAreEmpty) {
  OpenEchoIsles();
  // Releasing the result empties the tokens that come from it, but not those the open already
  // derived.
  ReleaseResult(main_);
  EXPECT_EQ(TextFromTemplate(main_, "[{Map}|{GameName}|{Creater}|{NumOfPlayer}]"), "[|||]");
  // What the context derived at the open stays with it.
  EXPECT_EQ(TextFromTemplate(main_, "{Version} {Players}"), "1.22 A (Orc)-vs-B (Hum)");

  // A context that was never opened gives empty text for every token, including Version and
  // Players.
  TQuorvel_Is_Here fresh;
  EXPECT_EQ(TextFromTemplate(fresh, "[{Map}{Version}{Players}{Type}{TimeOfGame}{FileName}]"), "[]");
}

TEST_F(NamingTemplateTest, PlayersTextWithTheConfiguredSeparators) {
  // The team separator, the versus text and the label style are set before the open.
  main_.Property->Quorvel_TagPlayersTeamR = "+";
  main_.Property->Quorvel_TagPlayersVersus = " VS ";
  main_.Property->Quorvel_TagPlayersName = kRaceLabelLetter;
  // The player array out of team order: teams are listed in ascending order.
  ASSERT_TRUE(QuickOpen(
      main_, WriteGame("2v2.w3g",
                       GameOf({{"C", 1, 0x08}, {"A", 0, 0x02}, {"D", 1, 0x04}, {"B", 0, 0x01}}))));
  // Teams come out ascending and players keep their array order within a team: C, A, D, B gives A
  // and B for team 0, then C and D for team 1.
  EXPECT_EQ(PlayersText(main_), "A (O)+B (H) VS C (U)+D (N)");
}

TEST_F(NamingTemplateTest, TheObserversAreNeverListed) {
  const struct {
    const char* name;
    std::vector<testsupport::GamePlayer> players;
    uint32_t version;
    uint16_t build;
    std::string expected;
  } cases[] = {
      // One team and observers: that team alone, no team separator.
      {"one team",
       {{"A", 0, 0x02}, {"B", 0, 0x01}, {"W", 12, 0x20}},
       26,
       6059,
       "A (Orc) && B (Hum)"},
      {"only observers", {{"W", 12, 0x20}, {"V", 12, 0x20}}, 26, 6059, ""},
      // From 1.29 team 12 plays and the observers are team 24.
      {"1.31", {{"A", 12, 0x02}, {"B", 1, 0x08}, {"W", 24, 0x20}}, 31, 6072, "B (Und)-vs-A (Orc)"},
  };
  for (const auto& c : cases) {
    // The version and the build are set together, since the 1.31 case needs a build number to
    // match it.
    testsupport::ReplayHeader header = HeaderOf(c.version);
    header.buildNumber = c.build;
    ASSERT_TRUE(QuickOpen(main_, WriteGame("obs.w3g", GameOf(c.players), header))) << c.name;
    EXPECT_EQ(PlayersText(main_), c.expected) << c.name;
    // The file-name form is the text form plus ".w3g", with nothing more to replace in these
    // names.
    EXPECT_EQ(FileNameFromTemplate(main_, "{Players}"), c.expected + ".w3g") << c.name;
  }
}

TEST_F(NamingTemplateTest, TheMapIsTheLastPartOfItsPathWithoutTheExtension) {
  const struct {
    std::string path;
    std::string title;
  } cases[] = {
      {"Maps\\FrozenThrone\\(2)EchoIsles.w3x", "(2)EchoIsles"},
      {"Maps/FrozenThrone/(6)StranglethornVale.w3x", "(6)StranglethornVale"},
      {"Maps\\Download/Mixed\\dota.w3m", "dota"},
      {"(4)Lost Temple.w3m", "(4)Lost Temple"},
      {"Maps\\NoExtension", "NoExten"},  // the last four characters go whatever they are
      {".w3x", ""},
      {"", ""},
  };
  // The title is what follows the last '/' or '\', with four characters dropped from the end:
  // "NoExtension" loses "sion" and gives "NoExten".
  for (const auto& c : cases)
    EXPECT_EQ(MapTitle(c.path), c.title) << c.path;

  testsupport::GameBuilder game = GameOf({{"A", 0, 0x02}, {"B", 1, 0x01}});
  game.mapPath = "Maps/FrozenThrone/(6)StranglethornVale.w3x";
  ASSERT_TRUE(QuickOpen(main_, WriteGame("slash.w3g", game)));
  // A map path written with '/' gives the same title in a file name.
  EXPECT_EQ(FileNameFromTemplate(main_, "{Map}"), "(6)StranglethornVale.w3g");
}

TEST(TokenMenu, TheFourteenItemsInMenuOrder) {
  std::vector<std::pair<std::string, std::string>> items;
  // Captions and tokens are gathered in the order TokenMenuItems returns them, so the comparison
  // checks order as well as content.
  for (const TokenMenuItem& item : TokenMenuItems())
    items.emplace_back(item.caption, item.token);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Список игроков", "{Players}"},
      {"Версия игры", "{Version}"},
      {"Имя файла", "{FileName}"},
      {"Имя карты", "{Map}"},
      {"Название игры", "{GameName}"},
      {"Тип игры", "{Type}"},
      {"Создатель карты", "{Creater}"},
      {"Продолжительность игры", "{TimeOfGame}"},
      {"Число игроков", "{NumOfPlayer}"},
      {"Дата", "{Date}"},
      {"Дата:День", "{Day}"},
      {"Дата:Месяц", "{Month}"},
      {"Дата:Год", "{Year}"},
      {"Дата:Год (две цифры)", "{YearShort}"},
  };
  EXPECT_EQ(items, expected);
}

TEST(TokenMenu, EveryItemIsAToken) {
  const TQuorvel_Is_Here fresh;
  // A fixed format and day keep the date tokens from depending on the locale the test runs under.
  const Calendar calendar = Calendar::WithFormat([] { return FixedDay(); }, "dd.MM.yyyy");
  for (const TokenMenuItem& item : TokenMenuItems()) {
    const std::string token(item.token);
    // Unknown tokens give themselves back; every menu token has a meaning.
    EXPECT_NE(TokenValue(fresh, token.substr(1, token.size() - 2), calendar), token) << token;
  }
}

}  // namespace
