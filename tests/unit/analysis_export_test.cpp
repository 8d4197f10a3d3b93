// The analysis taken out as text: ReplayInfo.txt, the action texts of the actions page's save
// button and the parser's debug file opened on the desktop.
#include "services/analysis_export.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "gamedata/mpq_binding.h"
#include "gamedata/mpq_data_reader.h"
#include "services/action_walk.h"
#include "services/file_chooser.h"
#include "services/replay_context.h"
#include "support/corpus.h"
#include "support/file_size_limit.h"
#include "support/hand_made_game.h"
#include "support/recording_prompter.h"
#include "support/temp_dir.h"

namespace {

using testsupport::At;
using testsupport::HandMadeGame;
using testsupport::ReadText;
using testsupport::RecordingDesktop;
using testsupport::RecordingPrompter;
using testsupport::TempDir;

// Gives every chat mode the same name, so the chat line of the expected text reads "to all"
// whatever mode the chat event carries.
const char* ModeName(int32_t) {
  return "to all";
}

// Returns "Footman" for the id "hfoo" and any other id unchanged. The walk and the tree both get
// this function, which is how the units child of the expected text comes to read "Footman: 2".
const char* ObjectName(const GeneralInfo*, const char* id) {
  return std::strcmp(id, "hfoo") == 0 ? "Footman" : id;
}

using testsupport::AnsweringFileChooser;

// A game of one player who trained two footmen and said something, and two action texts.
struct SmallGame {
  // Feeds the expected ReplayInfo.txt. The two "hfoo" trainings at 0:01:00 and 0:01:05 are summed
  // into one "Footman: 2" entry. The chat at 0:02:00 becomes the one chat line, and the two action
  // texts keep the order they were added in.
  SmallGame() {
    game.Player(1, "Alder").Player(2, "Watcher", 12);
    game.Ability(1, At(0, 1, 0), VANTREL_EVENT_TRAIN_UNIT, "hfoo")
        .Ability(1, At(0, 1, 5), VANTREL_EVENT_TRAIN_UNIT, "hfoo")
        .Chat(1, At(0, 2, 0), 0, "gg");
    game.Text("first action").Text("second action");
    GeneralInfo& info = game.Info();
    // Race 0x02 comes out as "Orc" under "Раса" in the expected text.
    info.Slots[0].Race = 0x02;
    info.Slots[0].PlayerHandicap = 100;
    // Two minutes in game and ten actions give the "APM: 5" line: 10 / 2 = 5.
    info.Players[0].TimeInGame = At(0, 2, 0);
    info.Players[0].ActionsTotal = 10;
    // The walk is made first because BuildPlayersTree reads it, and the tree gets the same
    // ObjectName so unit names match.
    walk = WalkActions(info, ActionWalkNames{&ModeName, &ObjectName});
    tree = BuildPlayersTree(info, walk, &ObjectName);
  }
  HandMadeGame game;
  ActionWalk walk;
  PlayersTree tree;
  // Each row is written as two lines, the label and then its value, as kGeneralSection shows.
  const std::vector<InfoRow> general = {{"Анализ реплея", "game.w3g"}, {"Карта", "EchoIsles"}};
};

// Each heading ends in a space and CR LF, and its rule has one "=" more than the heading has
// characters, then a space. For example, "ОБЩАЯ ИНФОРМАЦИЯ О РЕПЛЕЕ" has 25 characters and 26 "=",
// and "ИГРОКИ" has 6 and 7. Characters are counted, not the UTF-8 bytes.
constexpr char kGeneralSection[] =
    "ОБЩАЯ ИНФОРМАЦИЯ О РЕПЛЕЕ \r\n"
    "========================== \r\n"
    "\r\n"
    "Анализ реплея\r\n"
    "game.w3g\r\n"
    "Карта\r\n"
    "EchoIsles\r\n"
    "\r\n"
    "ИГРОКИ \r\n"
    "======= \r\n"
    "\r\n";

// Every player is a line of its own, followed by its thirteen children indented by one tab and
// their entries by two. Categories with nothing in them are still written. A chat line reads
// "[time] [ name ]    mode > text".
TEST(ReplayInfoText, SectionsUnderTheirHeadingsWithCrLf) {
  SmallGame small;
  const std::string expected = std::string(kGeneralSection) +
                               "Alder\r\n"
                               "\tРаса: Orc\r\n"
                               "\tКоманда: 1\r\n"
                               "\tВремя в игре: [00:02:00]\r\n"
                               "\tHandicap: 100\r\n"
                               "\tAPM: 5\r\n"
                               "\tДействий: 10\r\n"
                               "\tГерои\r\n"
                               "\tЮниты\r\n"
                               "\t\tFootman: 2\r\n"
                               "\tИсследования/улучшения\r\n"
                               "\tИзучено заклинаний\r\n"
                               "\tКуплено предметов\r\n"
                               "\tПостроено\r\n"
                               "\tСтатистика действий\r\n"
                               "\r\n"
                               "ЧАТ \r\n"
                               "==== \r\n"
                               "\r\n"
                               "[00:02:00] [ Alder ]    to all > gg\r\n"
                               "\r\n"
                               "СПИСОК ДЕЙСТВИЙ \r\n"
                               "================ \r\n"
                               "\r\n"
                               "first action\r\n"
                               "second action\r\n";
  EXPECT_EQ(ReplayInfoText(small.general, small.tree, &small.walk), expected);
}

// Knows two headings of ReplayInfo.txt in English.
class HeadingTranslator : public QTranslator {
 public:
  // Answers only the AnalysisExport context and only two of its sources. Returning an empty string
  // for the rest lets Qt fall back to the Russian source text.
  QString translate(const char* context, const char* source, const char*, int) const override {
    if (std::string_view(context) != "AnalysisExport") return {};
    if (std::string_view(source) == "ОБЩАЯ ИНФОРМАЦИЯ О РЕПЛЕЕ") {
      return QStringLiteral("GENERAL REPLAY INFORMATION");
    }
    if (std::string_view(source) == "ЧАТ") return QStringLiteral("CHAT");
    return {};
  }
  bool isEmpty() const override { return false; }
};

TEST(ReplayInfoText, ATranslatedHeadingIsUnderlinedByAsManyCharactersAsItHas) {
  // QCoreApplication keeps references to argc and argv, so they are locals that live as long as
  // application. The application object has to exist before a translator can be installed.
  int argc = 1;
  char name[] = "program_tests";
  char* argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);
  HeadingTranslator translator;
  ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
  SmallGame small;
  // An empty tree and no walk are enough, since only the headings are compared.
  const std::string text = ReplayInfoText(small.general, PlayersTree(), nullptr);
  // Removed by hand because the translator is destroyed before application, so the application is
  // never left pointing at a destroyed translator.
  QCoreApplication::removeTranslator(&translator);
  constexpr char kEnglishHeading[] =
      "GENERAL REPLAY INFORMATION \r\n"
      "=========================== \r\n";
  // "GENERAL REPLAY INFORMATION" has 26 characters and gets 27 "=", the same rule as its Russian
  // source with 25 and 26.
  EXPECT_EQ(text.substr(0, std::strlen(kEnglishHeading)), kEnglishHeading);
  // A heading without a translation keeps its Russian text and rule.
  EXPECT_NE(text.find("\r\nИГРОКИ \r\n======= \r\n"), std::string::npos);
  // "CHAT" has one character more than "ЧАТ", so its rule grows from four "=" to five.
  EXPECT_NE(text.find("\r\nCHAT \r\n===== \r\n"), std::string::npos);
}

// A file name or a chat line whose bytes are not UTF-8 is written as the pages show it.
TEST(ReplayInfoText, BytesThatAreNotUtf8BecomeReplacementCharacters) {
  // Each of the two leading bytes is invalid in UTF-8, and each is expected to become a U+FFFD of
  // its own.
  const std::vector<InfoRow> general = {{"Анализ реплея", "\xff\xfe-game.w3g"}};
  const std::string text = ReplayInfoText(general, PlayersTree(), nullptr);
  EXPECT_NE(text.find("\r\n\uFFFD\uFFFD-game.w3g\r\n"), std::string::npos) << text;
  // Decoding and re-encoding leaves the text unchanged only if every byte of it is valid UTF-8.
  EXPECT_EQ(QString::fromUtf8(text).toUtf8().toStdString(), text);
}

TEST(ReplayInfoText, AfterAQuickViewOnlyTheGeneralInformationUnderAllHeadings) {
  SmallGame small;
  // Without a tree or a walk, the players heading closes the general section. The chat and action
  // headings follow with nothing under them but their blank lines.
  EXPECT_EQ(ReplayInfoText(small.general, PlayersTree(), nullptr),
            std::string(kGeneralSection) +
                "\r\nЧАТ \r\n==== \r\n\r\n\r\nСПИСОК ДЕЙСТВИЙ \r\n================ \r\n\r\n");
}

// Each test gets its own temporary folder, a desktop and a prompter that record what is asked of
// them, and a fresh SmallGame.
class AnalysisExportTest : public ::testing::Test {
 protected:
  TempDir dir_;
  RecordingDesktop desktop_;
  RecordingPrompter prompter_;
  SmallGame small_;
};

TEST_F(AnalysisExportTest, ReplayInfoReplacesTheOldFileAndOpensOnTheDesktop) {
  // A folder whose name needs escaping in a URL, with a byte that is not UTF-8.
  const std::string folder = dir_.File("my program #1 \xFF");
  std::filesystem::create_directory(folder);
  const std::string path = folder + "/ReplayInfo.txt";
  // The old 50000-byte file is far longer than the new text, so comparing the exact text below
  // shows it was replaced whole and not written over in part.
  dir_.Write("my program #1 \xFF/ReplayInfo.txt", testsupport::Bytes(50000, 'x'));

  EXPECT_EQ(
      ExportReplayInfo(folder, small_.general, small_.tree, &small_.walk, desktop_, prompter_),
      path);
  EXPECT_EQ(ReadText(path), ReplayInfoText(small_.general, small_.tree, &small_.walk));
  // The opened URL escapes space as %20, '#' as %23 and the raw byte as %FF, while the '/'
  // separators stay.
  EXPECT_EQ(desktop_.opened,
            (std::vector<std::string>{"file://" + dir_.path() +
                                      "/my%20program%20%231%20%FF/ReplayInfo.txt"}));
  EXPECT_TRUE(prompter_.asked.empty());
}

TEST_F(AnalysisExportTest, AFailedWriteKeepsTheOldFileAndOpensNothing) {
  const std::string path = dir_.Write("ReplayInfo.txt", testsupport::Bytes(3, 'x'));
  // The file is written beside its place first; a full disk makes that write fail.
  {
    // The limit holds only inside this block, so the old file is read back below without it.
    const testsupport::FileSizeLimit full(16);
    ASSERT_TRUE(full.set());
    EXPECT_EQ(ExportReplayInfo(dir_.path(), small_.general, small_.tree, &small_.walk, desktop_,
                               prompter_),
              "");
  }
  // The old three bytes are still there, so the failed write never touched ReplayInfo.txt itself.
  EXPECT_EQ(ReadText(path), "xxx");
  EXPECT_TRUE(desktop_.opened.empty());
  ASSERT_EQ(prompter_.asked.size(), 1u);
  // On failure the returned path is empty, nothing is opened, and one error message names the path
  // that was meant.
  EXPECT_EQ(prompter_.asked[0].text, "Не удалось сохранить файл:\n" + path);
  EXPECT_EQ(prompter_.asked[0].caption, "Ошибка");
}

TEST_F(AnalysisExportTest, ReplayInfoInAFolderThatIsMissingIsRefused) {
  EXPECT_EQ(ExportReplayInfo(dir_.File("missing"), small_.general, small_.tree, &small_.walk,
                             desktop_, prompter_),
            "");
  // A missing folder is not created: the call returns an empty path, opens nothing and gives one
  // message.
  EXPECT_FALSE(std::filesystem::exists(dir_.File("missing")));
  EXPECT_TRUE(desktop_.opened.empty());
  EXPECT_EQ(prompter_.asked.size(), 1u);
}

class SaveActionsTest : public AnalysisExportTest {
 protected:
  AnsweringFileChooser chooser_;
};

TEST_F(SaveActionsTest, TheChosenFileGetsTheHeaderAndTheCopiedTexts) {
  // The 1000-byte file already at the chosen path is replaced by the header and the texts.
  chooser_.answer = dir_.Write("actions.txt", testsupport::Bytes(1000, 'x'));
  // The texts were copied: the parse that replaced the result takes nothing away.
  small_.game.Scribble();
  // Scribble changes the game after the walk was made. The file must still hold the two original
  // texts.
  EXPECT_TRUE(SaveActionTexts("saved.w3g", &small_.walk, chooser_, prompter_));
  // The header is two lines and a blank line, with the replay name as passed. Then each action
  // text ends in CR LF.
  EXPECT_EQ(ReadText(chooser_.answer),
            "Actions of replay saved.w3g\r\nGenereted by Quorvel\r\n\r\n"
            "first action\r\nsecond action\r\n");
  ASSERT_EQ(chooser_.saved.size(), 1u);
  EXPECT_EQ(chooser_.saved[0].filterName, "Text");
  EXPECT_EQ(chooser_.saved[0].filterPattern, "*.txt");
  EXPECT_EQ(chooser_.saved[0].allFilesName, "All");
  // A name typed without a suffix gets ".txt", as the graph's picture gets ".bmp".
  EXPECT_EQ(chooser_.saved[0].defaultSuffix, "txt");
  EXPECT_TRUE(prompter_.asked.empty());
}

TEST_F(SaveActionsTest, CancelWritesNothingAndAFailureIsTold) {
  // chooser_.answer is still empty here, which the chooser treats as a cancelled dialog: the call
  // returns false and gives no message.
  EXPECT_FALSE(SaveActionTexts("saved.w3g", &small_.walk, chooser_, prompter_));
  EXPECT_TRUE(prompter_.asked.empty());

  // A folder can't be written as a file, so the call returns false and names that path in one
  // message.
  chooser_.answer = dir_.path();  // a folder
  EXPECT_FALSE(SaveActionTexts("saved.w3g", &small_.walk, chooser_, prompter_));
  EXPECT_EQ(prompter_.Texts(),
            (std::vector<std::string>{"Не удалось сохранить файл:\n" + dir_.path()}));
}

TEST_F(SaveActionsTest, WithoutAFullAnalysisOnlyTheHeaderIsWritten) {
  chooser_.answer = dir_.File("actions.txt");
  // A null walk, as after a quick view, still gets the header written.
  EXPECT_TRUE(SaveActionTexts("saved.w3g", nullptr, chooser_, prompter_));
  EXPECT_EQ(ReadText(chooser_.answer),
            "Actions of replay saved.w3g\r\nGenereted by Quorvel\r\n\r\n");
}

TEST_F(AnalysisExportTest, TheDebugFileOfTheFirstFolderThatHasOneIsOpened) {
  const std::string first = dir_.File("first");
  const std::string second = dir_.File("second");
  // A directory named debug_file.txt does not count as the file, so at first neither folder has
  // one.
  std::filesystem::create_directories(first + "/debug_file.txt");  // a folder is no file
  std::filesystem::create_directories(second);
  const std::vector<std::string> folders = {first, second};

  EXPECT_FALSE(OpenDebugFile(desktop_, folders));
  EXPECT_TRUE(desktop_.opened.empty());

  dir_.Write("second/debug_file.txt", testsupport::Bytes(4, 'd'));
  // Folders are tried in the given order, and the first with a regular debug_file.txt is opened,
  // here the second.
  EXPECT_TRUE(OpenDebugFile(desktop_, folders));
  EXPECT_EQ(desktop_.opened, (std::vector<std::string>{"file://" + second + "/debug_file.txt"}));
}

TEST(DebugFileFolders, TheProgramFolderThenTheCurrentFolder) {
  TempDir dir;
  // While current lives, the working folder is dir. The second entry must equal it, and the first,
  // the program's folder, is only counted.
  testsupport::CurrentFolder current(dir.path());
  const std::vector<std::string> folders = DebugFileFolders();
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_EQ(folders[1], dir.path());
}

// ReplayInfo.txt of a real replay, opened as the program opens it (the real libvantrel.so and the
// built-in game data).
TEST(ReplayInfoCorpus, ARealReplayWritesEverySection) {
  const std::string corpus = testsupport::CorpusDir();
  // With no corpus folder the test is skipped, not failed. The built-in game data and the parser
  // library are required, and their absence fails the test.
  if (corpus.empty()) GTEST_SKIP() << "no corpus folder (../shared/corpus)";
  const std::string dataDir = std::string(QUORVEL_PROGRAM_DIR) + "/ParserData";
  ASSERT_TRUE(std::filesystem::is_regular_file(dataDir + "/war3Patch.mpq"))
      << "the built-in game data is not built in " << dataDir;
  TMPQDataReader reader(DataReaderInfo{nullptr, dataDir.c_str(), nullptr});
  ASSERT_TRUE(MpqLibraryBound()) << "StormLib is not installed";
  ASSERT_EQ(reader.ReadStandardData(), MpqOk) << reader.ErrorFile;
  RecordingPrompter prompter;
  // The context gets its property, prompter and data reader before the library is loaded into it.
  TQuorvel_Is_Here context;
  context.Property = std::make_shared<QUORVEL_PROPERTY>();
  context.Prompts = &prompter;
  context.DataReader = &reader;
  ASSERT_EQ(LoadParserLibrary(context, std::string(QUORVEL_PROGRAM_DIR) + "/libvantrel.so"),
            ParserLoadResult::Loaded);
  const std::string replay = corpus + "/w3gjs/126_standard_126.w3g";
  ASSERT_TRUE(FullOpen(context, replay)) << replay;
  ASSERT_FALSE(context.ParseFailed);

  const auto itemName = context.ParserModule->Get<GetItemNameByIDFunc>("GetItemNameByID");
  ASSERT_NE(itemName, nullptr);
  // The library's own chat-mode and item-name functions take the place of ModeName and ObjectName.
  const ActionWalk walk = WalkActions(
      *context.Info, {context.ParserModule->Get<ValueToStrFunc>("ChatModeToStr"), itemName});
  const PlayersTree tree = BuildPlayersTree(*context.Info, walk, itemName);
  const std::vector<InfoRow> general = GeneralInformationRows(context, "Fast");
  ASSERT_FALSE(tree.empty());
  // The parse result is released before the export, so the export must work from the walk, the
  // tree and the general rows alone.
  ReleaseResult(context);  // what is written are copies

  TempDir dir;
  RecordingDesktop desktop;
  const std::string path = ExportReplayInfo(dir.path(), general, tree, &walk, desktop, prompter);
  ASSERT_EQ(path, dir.File("ReplayInfo.txt"));
  const std::string text = ReadText(path);
  UnloadParserLibrary(context);

  // rfind from position 0 can match only at the start, so this asks that the text begin with the
  // general heading, the file name and the map label.
  EXPECT_EQ(text.rfind("ОБЩАЯ ИНФОРМАЦИЯ О РЕПЛЕЕ \r\n========================== \r\n\r\n"
                       "Анализ реплея\r\n126_standard_126.w3g\r\nКарта\r\n",
                       0),
            0u);
  // Every line ends in CR LF; no lone line feed.
  size_t lines = 0;
  // Each '\n' must have '\r' just before it, and the text may not start with a '\n'.
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
    ASSERT_GT(at, 0u);
    ASSERT_EQ(text[at - 1], '\r') << "at byte " << at;
    ++lines;
  }
  // Each heading is searched with the CR LF before it and the blank line after it, so the same
  // word inside a chat or action line can't match.
  const size_t players = text.find("\r\nИГРОКИ \r\n======= \r\n\r\n");
  const size_t chat = text.find("\r\nЧАТ \r\n==== \r\n\r\n");
  const size_t actions = text.find("\r\nСПИСОК ДЕЙСТВИЙ \r\n================ \r\n\r\n");
  ASSERT_NE(players, std::string::npos);
  ASSERT_LT(players, chat);
  ASSERT_LT(chat, actions);
  // Each player's node with its thirteen children follows the heading.
  for (const TreeNode& player : tree.players) {
    // Each player is searched from the players heading on, as a line of its own followed by the
    // race child.
    const size_t node = text.find("\r\n" + player.text + "\r\n\tРаса: ", players);
    EXPECT_LT(node, chat) << player.text;
    EXPECT_NE(text.find("\tСтатистика действий\r\n", node), std::string::npos);
  }
  // The tree names the units with the game data's names (a Human footman is "Footman").
  EXPECT_NE(text.find("\t\tFootman: "), std::string::npos);
  // Every general row gives two lines and every chat line and action text at least one, so this is
  // a lower bound on the line count.
  EXPECT_GE(lines, general.size() * 2 + walk.chatLines.size() + walk.actionTexts.size());
  // The last action text closes the file, after the walk's library was unloaded.
  EXPECT_TRUE(text.ends_with(std::string(walk.actionTexts.back()) + "\r\n"));
  EXPECT_EQ(desktop.opened, (std::vector<std::string>{"file://" + path}));
}

}  // namespace
