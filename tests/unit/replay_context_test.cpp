// The replay context with the real libvantrel.so of the program folder.
#include "services/replay_context.h"
#include "services/file_names.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <set>

#include "gamedata/log.h"
#include "support/corpus.h"
#include "support/game_builder.h"
#include "support/recording_prompter.h"
#include "support/replay_writer.h"
#include "support/sample_replay.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

using testsupport::Bytes;
using testsupport::RecordingPrompter;
using testsupport::TempDir;

// The real parser library is taken from the program folder; every ReplayContextTest test that
// calls Load() with no argument and every corpus test uses it.
const std::string kLibrary = std::string(QUORVEL_PROGRAM_DIR) + "/libvantrel.so";
// A test parser library that reports interface version 1:22, so loading it must give
// VersionMismatch instead of Loaded.
const std::string kOldLibrary = std::string(QUORVEL_TEST_BINARY_DIR) + "/libfake_parser_old.so";
// A test parser library that loads but lacks ParseReplay, which makes QuickOpen stop with the
// null-pointer prompt.
const std::string kBareLibrary = std::string(QUORVEL_TEST_BINARY_DIR) + "/libfake_parser_bare.so";

// A context as the program's start-up makes it, with the real parser library.
class ReplayContextTest : public ::testing::Test {
 protected:
  // Property and Prompts are set before any load or open, because the expected prompts are read
  // back from prompter_ and RaceLabel styles come from Property.
  ReplayContextTest() {
    context_.Property = std::make_shared<QUORVEL_PROPERTY>();
    context_.Prompts = &prompter_;
  }
  // The default argument makes Load() mean the real library; tests that need a refused or
  // incomplete library call LoadParserLibrary directly or pass a path.
  void Load(const std::string& library = kLibrary) {
    ASSERT_EQ(LoadParserLibrary(context_, library), ParserLoadResult::Loaded);
  }
  // Writes the bytes into the temporary folder and returns the full path, which later tests
  // compare against ReplayPath and against prompt texts.
  std::string Write(const std::string& name, const Bytes& bytes) { return dir_.Write(name, bytes); }

  // Holds every replay the tests write, and in the private-context tests it also stands in for the
  // program folder.
  TempDir dir_;
  RecordingPrompter prompter_;
  TQuorvel_Is_Here context_;
};

// The overload without a path finds the library through QUORVEL_PROGRAM_DIR, which is set here for
// the life of the test; a good load records version 1:23 and shows no prompt.
TEST_F(ReplayContextTest, LoadsTheLibraryOfTheProgramFolder) {
  const testsupport::ScopedEnv program("QUORVEL_PROGRAM_DIR", QUORVEL_PROGRAM_DIR);
  EXPECT_EQ(LoadParserLibrary(context_), ParserLoadResult::Loaded);
  EXPECT_EQ(context_.ParserMajor, 1);
  EXPECT_EQ(context_.ParserMinor, 23);
  EXPECT_FALSE(context_.VersionMismatch);
  EXPECT_TRUE(prompter_.asked.empty());
}

TEST_F(ReplayContextTest, ALibraryOfAnotherInterfaceVersionIsRefused) {
  // The log goes to a file in the temporary folder, so the test can check the two lines the
  // refused load writes, in order.
  CLog log(dir_.File("quorvel.log").c_str());
  context_.Log = &log;
  EXPECT_EQ(LoadParserLibrary(context_, kOldLibrary), ParserLoadResult::VersionMismatch);
  EXPECT_TRUE(context_.VersionMismatch);
  ASSERT_EQ(prompter_.asked.size(), 1u);
  EXPECT_EQ(prompter_.asked[0].text, "Версия интерфейса: 1:23\n\r Версия парсера: 1:22");
  EXPECT_EQ(prompter_.asked[0].caption, "Ошибка: Версия парсера не совпадает!!");
  // The load announcement is logged first, and only then the version error with both versions, the
  // interface's first.
  EXPECT_EQ(testsupport::LogMessages(dir_.File("quorvel.log")),
            (std::vector<std::string>{"General: Load Vantrel...\n",
                                      "Error: ParserVersionError: quorvel(1:23),parser(1:22)\n"}));
}

TEST_F(ReplayContextTest, AMissingLibraryIsReportedWithoutATitle) {
  // The path names a file that was never written, so the load reports Missing, leaves ParserModule
  // empty, and shows a prompt with an empty caption.
  EXPECT_EQ(LoadParserLibrary(context_, dir_.File("libvantrel.so")), ParserLoadResult::Missing);
  ASSERT_EQ(prompter_.asked.size(), 1u);
  EXPECT_EQ(prompter_.asked[0].text, "Невозможно загрузить парсер!");
  EXPECT_EQ(prompter_.asked[0].caption, "");
  EXPECT_FALSE(context_.ParserModule);
}

TEST_F(ReplayContextTest, ALibraryWithoutParseReplayAbandonsTheOpen) {
  Load(kBareLibrary);
  const std::string path = Write("sample.w3g", testsupport::SampleReplay());
  // The library itself loaded, but the open fails and IsParsed stays false.
  EXPECT_FALSE(QuickOpen(context_, path));
  EXPECT_EQ(prompter_.Texts(), std::vector<std::string>{"ParseReplay null pointer"});
  EXPECT_FALSE(context_.IsParsed);
}

TEST_F(ReplayContextTest, QuickOpenDerivesTeamsLengthVersionAndType) {
  Load();
  const std::string path = Write("sample.w3g", testsupport::SampleReplay());
  ASSERT_TRUE(QuickOpen(context_, path));
  EXPECT_TRUE(context_.IsParsed);
  EXPECT_FALSE(context_.ParseFailed);
  EXPECT_EQ(context_.ReplayPath, path);
  EXPECT_EQ(context_.VersionText, "1.26");
  EXPECT_EQ(context_.GameTypeText, "Custom");
  // The duration is written as hours:minutes:seconds with no padding, so two minutes becomes
  // 0:2:0.
  EXPECT_EQ(context_.DurationText, "0:2:0");
  EXPECT_EQ(context_.TeamCount[0], 1);
  EXPECT_EQ(context_.TeamCount[1], 1);
  EXPECT_EQ(context_.TeamPlayers[0][0], "Alder (Hum)");
  EXPECT_EQ(context_.TeamPlayers[1][0], "Brisk (Orc)");
  // No actions were walked.
  EXPECT_EQ(context_.Info->Actions, nullptr);
  EXPECT_EQ(context_.Info->Texts, nullptr);
  EXPECT_TRUE(prompter_.asked.empty());
}

TEST_F(ReplayContextTest, ObserversAndTeamsOfOneGame) {
  Load();
  testsupport::GameBuilder game;
  game.host = {1, "Alpha", {0}};
  game.players = {{2, "Beta", {0}}, {3, "Watcher", {0}}};
  // In each slot the fifth value is the team and the last is the race flags, as the expected
  // entries show: team 0 with 0x02 gives Orc, team 1 with 0x08 gives Undead, and team 12 with 0x20
  // gives Random.
  game.slots = {
      {1, 100, 2, 0, 0, 0, 0x02}, {2, 100, 2, 0, 1, 1, 0x08}, {3, 100, 2, 0, 12, 2, 0x20}};
  game.TimeSlot(100);
  // The full race style puts the whole race name in the brackets after each player.
  context_.Property->Quorvel_TagPlayersName = kRaceLabelFull;
  ASSERT_TRUE(QuickOpen(context_, Write("obs.w3g", testsupport::BuildReplay(game.Build()))));
  EXPECT_EQ(context_.TeamCount[0], 1);
  EXPECT_EQ(context_.TeamCount[1], 1);
  // Before version 1.29, team 12 holds the observers, and they are counted like any other team.
  EXPECT_EQ(context_.TeamCount[12], 1);
  EXPECT_EQ(context_.TeamPlayers[0][0], "Alpha (Orc)");
  EXPECT_EQ(context_.TeamPlayers[1][0], "Beta (Undead)");
  EXPECT_EQ(context_.TeamPlayers[12][0], "Watcher (Random)");
}

TEST_F(ReplayContextTest, FromVersion129Team12PlaysAndTheObserversAreTeam24) {
  Load();
  testsupport::GameBuilder game;
  game.host = {1, "Alpha", {0}};
  game.players = {{2, "Beta", {0}}, {3, "Watcher", {0}}};
  game.slots = {
      {1, 100, 2, 0, 12, 0, 0x02}, {2, 100, 2, 0, 1, 1, 0x08}, {3, 100, 2, 0, 24, 2, 0x20}};
  game.TimeSlot(100);
  testsupport::ReplayHeader header;
  // Version 31 is past 1.29, so team 12 is an ordinary playing team here and the observer comes
  // out in team 24.
  header.gameVersion = 31;
  header.buildNumber = 6072;
  context_.Property->Quorvel_TagPlayersName = kRaceLabelFull;
  ASSERT_TRUE(
      QuickOpen(context_, Write("obs.w3g", testsupport::BuildReplay(game.Build(), header))));
  EXPECT_EQ(context_.TeamCount[12], 1);
  EXPECT_EQ(context_.TeamCount[1], 1);
  EXPECT_EQ(context_.TeamCount[24], 1);
  EXPECT_EQ(context_.TeamPlayers[12][0], "Alpha (Orc)");
  EXPECT_EQ(context_.TeamPlayers[24][0], "Watcher (Random)");
}

TEST_F(ReplayContextTest, AGameStartRecordThatStopsAtAnErrorGivesNoRosters) {
  Load();
  testsupport::GameBuilder game;
  game.host = {1, "Alpha", {0}};
  game.players = {{2, "Beta", {0}}};
  // The count field claims far more players than follow, and the record's size is wrong.
  game.playerCountField = 200;
  game.slots = {{1, 100, 2, 0, 0, 0, 0x02}, {2, 100, 2, 0, 1, 1, 0x08}};
  // The declared size is 7 + 18 + 1 = 26 bytes, which does not match what the parser reads, so it
  // stops with the size error.
  game.sizeOfData = static_cast<uint16_t>(7 + 9 * 2 + 1);
  game.TimeSlot(100);
  ASSERT_TRUE(QuickOpen(context_, Write("damaged.w3g", testsupport::BuildReplay(game.Build()))));
  EXPECT_STREQ(context_.Info->ErrorText, "ERROR: SizeOfData and BytesRead does not match");
  // Only the two players that really follow are read, even though the count field says 200.
  EXPECT_EQ(context_.Info->PlayerCount, 2);
  // The players read are not linked to their slots: no team has an entry.
  for (int32_t count : context_.TeamCount)
    EXPECT_EQ(count, 0);
}

TEST_F(ReplayContextTest, AReplayTheLibraryRefusesIsStillDescribed) {
  Load();
  testsupport::GameBuilder game;
  game.TimeSlot(100);
  testsupport::ReplayHeader header;
  // QuickOpen still succeeds with a version the library refuses: ParseFailed is set, but IsParsed
  // and the header-derived texts stay valid.
  header.gameVersion = 7;  // older than the library reads
  // The length is 3,725,000 ms, which is 3725 s, or 1 h 2 min 5 s; that gives DurationText 1:2:5
  // and the separate Hours, Minutes and Seconds fields.
  header.replayLength = 3725000;
  // Opening the sample first sets GameTypeText to Custom, so if the refused replay kept that stale
  // text, the final check would catch it.
  ASSERT_TRUE(QuickOpen(context_, Write("sample.w3g", testsupport::SampleReplay())));
  ASSERT_EQ(context_.GameTypeText, "Custom");
  ASSERT_TRUE(
      QuickOpen(context_, Write("old.w3g", testsupport::BuildReplay(game.Build(), header))));
  EXPECT_TRUE(context_.ParseFailed);
  EXPECT_TRUE(context_.IsParsed);
  EXPECT_STREQ(context_.Info->ErrorText, "Wrong war3 version");
  EXPECT_EQ(context_.VersionText, "1.7");
  EXPECT_EQ(context_.DurationText, "1:2:5");
  EXPECT_EQ(context_.Hours, 1);
  EXPECT_EQ(context_.Minutes, 2);
  EXPECT_EQ(context_.Seconds, 5);
  // Nothing was read of the game type: it is unknown, not the one of the replay before.
  EXPECT_EQ(context_.GameTypeText, "Unknown");
}

// Every open tells the game type of its own replay: a byte without a text of its own is
// "Unknown" (as the command line tool says), never the text of the replay opened before, nor
// empty in a new context.
TEST_F(ReplayContextTest, AGameTypeWithoutATextIsUnknownWhateverWasOpenedBefore) {
  Load();
  // Every game type gets its own file name, so each case opens a file that has not been opened
  // before.
  const auto typed = [&](uint8_t gameType) {
    return Write("type" + std::to_string(gameType) + ".w3g",
                 testsupport::SampleReplayOfType(gameType));
  };
  const struct {
    uint8_t gameType;
    const char* text;
  } cases[] = {{0, "Unknown"},
               {2, "Unknown"},
               {16, "Unknown"},
               {64, "Unknown"},
               {1, "Ladder (1on1 or FFA)"},
               {32, "TeamGame (AT or RT)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.gameType));
    // Each case first opens a Custom replay, so an Unknown result can only come from the typed
    // replay itself and not from the value left behind.
    ASSERT_TRUE(QuickOpen(context_, Write("custom.w3g", testsupport::SampleReplay())));
    ASSERT_EQ(context_.GameTypeText, "Custom");
    ASSERT_TRUE(QuickOpen(context_, typed(c.gameType)));
    EXPECT_FALSE(context_.ParseFailed);
    EXPECT_EQ(context_.GameTypeText, c.text);
  }
  // A fresh context has never held a game type, which checks that an unnamed type becomes Unknown
  // and not an empty string.
  TQuorvel_Is_Here fresh;
  fresh.Property = std::make_shared<QUORVEL_PROPERTY>();
  fresh.Prompts = &prompter_;
  ASSERT_EQ(LoadParserLibrary(fresh, kLibrary), ParserLoadResult::Loaded);
  ASSERT_TRUE(QuickOpen(fresh, typed(0)));
  EXPECT_EQ(fresh.GameTypeText, "Unknown");
  EXPECT_TRUE(prompter_.asked.empty()) << testing::PrintToString(prompter_.Texts());
}

TEST_F(ReplayContextTest, ADamagedFileKeepsThePreviousResult) {
  Load();
  const Bytes sample = testsupport::SampleReplay();
  const std::string good = Write("sample.w3g", sample);
  ASSERT_TRUE(QuickOpen(context_, good));
  // The test keeps the address of the first result to show that the failed opens leave that same
  // object in place rather than replacing it.
  const GeneralInfo* held = context_.Info;

  Bytes damaged = sample;
  // Flipping one byte of compressed data makes decompression fail while the header still reads.
  damaged[68 + 8 + 4] ^= 0xFF;  // inside the first block's compressed bytes
  EXPECT_FALSE(QuickOpen(context_, Write("damaged.w3g", damaged)));
  EXPECT_FALSE(FullOpen(context_, dir_.File("damaged.w3g")));
  // The quick open and the full open each prompt once, with the plain message, because
  // TellsWhyUnreadable is still false.
  EXPECT_EQ(prompter_.Texts(), std::vector<std::string>(2, "Не удается распаковать w3g файл"));
  EXPECT_TRUE(context_.IsParsed);
  EXPECT_FALSE(context_.Busy);
  // After two failed opens, neither Busy nor ReplayPath nor Info has changed, so the window keeps
  // showing the good replay.
  EXPECT_EQ(context_.Info, held);
  EXPECT_EQ(context_.ReplayPath, good);
  ASSERT_EQ(context_.Info->PlayerCount, 2);
  EXPECT_STREQ(context_.Info->Players[0].PlayerName, "Alder");
}

// The window's context tells which file it refused and why. A context of its own (the autosave's,
// a rename's), whose messages go into reports that name each file, tells the plain message.
TEST_F(ReplayContextTest, ARefusedOpenIsToldWithItsFileAndReasonWhereAsked) {
  Load();
  Bytes damaged = testsupport::SampleReplay();
  damaged[68 + 8 + 4] ^= 0xFF;
  const std::string path = Write("damaged.w3g", damaged);
  // With this flag set, each refusal message names the file and the reason produced by
  // ReadFailureText.
  context_.TellsWhyUnreadable = true;
  EXPECT_FALSE(FullOpen(context_, path));
  // short.w3g was never written, so the reason given is the open error with ENOENT's system text.
  EXPECT_FALSE(QuickOpen(context_, dir_.File("short.w3g")));
  // The program folder now points at a folder without the library, so the private context can only
  // parse by sharing the main context's module.
  const testsupport::ScopedEnv program("QUORVEL_PROGRAM_DIR", dir_.path().c_str());
  std::unique_ptr<TQuorvel_Is_Here> job = CreatePrivateContext(context_);
  EXPECT_FALSE(job->TellsWhyUnreadable);
  // The job's context was created with TellsWhyUnreadable false, so its refusal shows the plain
  // message without a file or a reason.
  EXPECT_FALSE(QuickOpen(*job, path));
  EXPECT_EQ(prompter_.Texts(),
            (std::vector<std::string>{
                "Не удается распаковать w3g файл «" + path + "»: блок 1 не распаковывается",
                "Не удается распаковать w3g файл «" + dir_.File("short.w3g") +
                    "»: файл не открывается: " + std::strerror(ENOENT),
                "Не удается распаковать w3g файл"}));
}

TEST(ReadFailureText, EveryRefusalHasItsReason) {
  const struct {
    ReadFailure failure;
    uint64_t value;
    std::string text;
  } cases[] = {
      {ReadFailure::CannotOpen, EACCES,
       std::string("файл не открывается: ") + std::strerror(EACCES)},
      {ReadFailure::ShortHeader, 0, "файл кончается внутри заголовка"},
      {ReadFailure::NotAReplay, 0, "это не файл реплея"},
      {ReadFailure::HeaderVersion, 2, "неизвестная версия заголовка 2"},
      {ReadFailure::Oversized, 4294967280u,
       "заголовок обещает 4294967280 байт, больше, чем вмещают блоки"},
      {ReadFailure::OutOfMemory, 0, "не хватает памяти"},
      {ReadFailure::CutInBlock, 40, "файл кончается внутри блока 40"},
      {ReadFailure::BadBlock, 2, "блок 2 не распаковывается"},
  };
  for (const auto& c : cases) {
    StandaloneReadResult result;
    // The report line is filled in but never appears in the texts, which shows the text is built
    // only from failure and failureValue.
    result.report = "the diagnostic line\n";
    result.failure = c.failure;
    // The value is an errno for CannotOpen, a header version, a byte count, or a block number; the
    // failures that take no value are given 0.
    result.failureValue = c.value;
    EXPECT_EQ(ReadFailureText(result), c.text);
  }
  // UnreadableReplayText wraps a path in guillemets and appends the reason after a colon, the same
  // form the window's context uses.
  EXPECT_EQ(UnreadableReplayText("/r/a.w3g", "файла нет"),
            "Не удается распаковать w3g файл «/r/a.w3g»: файла нет");
}

TEST_F(ReplayContextTest, FullOpenWalksTheActionsAndCountsTheTexts) {
  Load();
  const std::string path = Write("sample.w3g", testsupport::SampleReplay());
  // ParseFailed is set beforehand, so a successful full open has to clear it.
  context_.ParseFailed = true;
  ASSERT_TRUE(FullOpen(context_, path));
  EXPECT_FALSE(context_.Busy);
  EXPECT_FALSE(context_.ParseFailed);
  ASSERT_NE(context_.Info->Actions, nullptr);
  int texts = 0;
  bool chat = false;
  for (const TextNode* node = context_.Info->Texts; node != nullptr; node = node->Next) {
    ++texts;
    chat = chat || std::string(node->Text).find("push now") != std::string::npos;
  }
  EXPECT_GT(texts, 0);
  EXPECT_TRUE(chat);
  // ActionLineCount counts one line for each node in the text list.
  EXPECT_EQ(context_.ActionLineCount, texts);
}

TEST_F(ReplayContextTest, APrivateParseEndsTheMainResultWithoutFreeingItsOwn) {
  Load();
  const std::string path = Write("sample.w3g", testsupport::SampleReplay());
  ASSERT_TRUE(QuickOpen(context_, path));
  EXPECT_TRUE(HoldsCurrentResult(context_));

  // As in the refused-open test, the private context gets no library of its own from the program
  // folder, so it must share the main context's module and prompter.
  const testsupport::ScopedEnv program("QUORVEL_PROGRAM_DIR", dir_.path().c_str());
  std::unique_ptr<TQuorvel_Is_Here> job = CreatePrivateContext(context_);
  EXPECT_EQ(job->ParserModule, context_.ParserModule);
  EXPECT_EQ(job->Prompts, &prompter_);
  ASSERT_TRUE(FullOpen(*job, path));
  // The job's full open makes its own result the current one, and the main context's result
  // becomes stale.
  EXPECT_FALSE(HoldsCurrentResult(context_));
  EXPECT_TRUE(HoldsCurrentResult(*job));
  // Releasing the main context's stale result leaves the job's in place.
  ReleaseResult(context_);
  EXPECT_FALSE(context_.IsParsed);
  ASSERT_NE(job->Info->Actions, nullptr);
  EXPECT_STREQ(job->Info->Players[1].PlayerName, "Brisk");
}

TEST(RaceLabel, EveryStyleAndTheOrderOfTheFlags) {
  struct Case {
    uint8_t race;
    const char* full;
    const char* shortLabel;
    const char* letter;
  };
  // The flag bits are tested in a fixed order: 0x03 gives Human because 0x01 is tested before
  // 0x02; 0x28 gives Undead because 0x08 comes before 0x20; and 0x41 shows that an unknown bit is
  // ignored.
  const Case cases[] = {
      {0x01, "Human", "Hum", "H"},  {0x02, "Orc", "Orc", "O"},    {0x04, "NightElf", "Elf", "N"},
      {0x08, "Undead", "Und", "U"}, {0x20, "Random", "Rnd", "R"}, {0x00, "Undefined", "", ""},
      {0x40, "Undefined", "", ""},  {0x03, "Human", "Hum", "H"},  // 0x01 is tested first
      {0x28, "Undead", "Und", "U"}, {0x41, "Human", "Hum", "H"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RaceLabel(c.race, kRaceLabelFull), c.full) << int(c.race);
    EXPECT_EQ(RaceLabel(c.race, kRaceLabelShort), c.shortLabel) << int(c.race);
    EXPECT_EQ(RaceLabel(c.race, kRaceLabelLetter), c.letter) << int(c.race);
    EXPECT_EQ(RaceLabel(c.race, kRaceLabelNone), "") << int(c.race);
    // A style value outside the named ones falls back to the full race name.
    EXPECT_EQ(RaceLabel(c.race, 3), c.full) << int(c.race);
  }
}

// Only 1, 9, 13 and 32 have texts of their own; every other byte, including 0 and 2, gives
// Unknown.
TEST(GameTypeAndVersionTexts, Table) {
  EXPECT_STREQ(GameTypeTextOf(1), "Ladder (1on1 or FFA)");
  EXPECT_STREQ(GameTypeTextOf(9), "Custom");
  EXPECT_STREQ(GameTypeTextOf(13), "SinglePlayer");
  EXPECT_STREQ(GameTypeTextOf(32), "TeamGame (AT or RT)");
  EXPECT_STREQ(GameTypeTextOf(33), "Unknown");
  EXPECT_STREQ(GameTypeTextOf(2), "Unknown");
  EXPECT_STREQ(GameTypeTextOf(0), "Unknown");
  // Small values read as 1. followed by the number, and 10032 and 10100 give 1.32 and 2.0, as the
  // expected strings show.
  EXPECT_EQ(ReplayVersionText(7), "1.7");
  EXPECT_EQ(ReplayVersionText(22), "1.22");
  EXPECT_EQ(ReplayVersionText(10032), "1.32");
  EXPECT_EQ(ReplayVersionText(10100), "2.0");
  // A field of text ("to " of a writer's banner) is no version; it stays a usable name.
  EXPECT_EQ(ReplayVersionText(0x206f7420), "1.544175136");
  EXPECT_EQ(CheckFileName(ReplayVersionText(0x206f7420)), FileNameProblem::None);
}

// Real replays, read by another program (peer-w3gjs): quick open agrees on the players of each
// team, the length and the version.
class CorpusQuickOpen : public ::testing::TestWithParam<testsupport::CorpusReplay> {};

TEST_P(CorpusQuickOpen, AgreesWithAnotherReader) {
  const testsupport::CorpusReplay& replay = GetParam();
  if (replay.path.empty()) GTEST_SKIP() << "the corpus folder is absent (set QUORVEL_CORPUS)";
  std::string peerName = replay.file;
  // The peer's JSON file name is the corpus path with its first slash replaced by two underscores.
  peerName.replace(peerName.find('/'), 1, "__");
  std::ifstream peerFile(testsupport::CorpusDir() + "/peer-w3gjs/" + peerName + ".json");
  if (!peerFile) GTEST_SKIP() << "the other reader did not read " << replay.file;
  const nlohmann::json peer = nlohmann::json::parse(peerFile);

  RecordingPrompter prompter;
  TQuorvel_Is_Here context;
  context.Property = std::make_shared<QUORVEL_PROPERTY>();
  context.Prompts = &prompter;
  ASSERT_EQ(LoadParserLibrary(context, kLibrary), ParserLoadResult::Loaded);
  ASSERT_TRUE(QuickOpen(context, replay.path)) << testing::PrintToString(prompter.Texts());

  // The peer's length in milliseconds is cut to whole seconds and formatted the same way as
  // DurationText; for example, 3,725,000 ms gives 1:2:5.
  const uint32_t seconds = peer["durationMs"].get<uint32_t>() / 1000;
  EXPECT_EQ(context.DurationText, std::to_string(seconds / 3600) + ":" +
                                      std::to_string(seconds / 60 % 60) + ":" +
                                      std::to_string(seconds % 60));
  // The other reader writes "1.30.2+" or "2.00" where the version field says 1.30 or 2.0.
  const std::string peerVersion = peer["version"];
  const std::string ours = context.VersionText;
  // A version label of ? marks replays whose version is not compared; for the others, the
  // comparison is numeric, so 2.00 and 2.0 match.
  if (replay.versionLabel != "?") {
    EXPECT_EQ(std::stod(peerVersion), std::stod(ours)) << peerVersion << " / " << ours;
  }
  // The length and the version are checked before this skip, because a refused replay still
  // carries header values.
  if (context.ParseFailed) GTEST_SKIP() << "the parser refuses " << replay.file;

  // Players by team, without the computers the other reader lists as players.
  std::map<int, std::multiset<std::string>> expected, found;
  for (const auto& player : peer["players"]) {
    // Entries with id 0 are left out of the expected names.
    if (player["id"] == 0) continue;
    expected[player["teamid"].get<int>()].insert(player["name"].get<std::string>());
  }
  // Only teams 0 to 11 are compared, so team 12 and team 24 never enter the found map.
  for (int team = 0; team < 12; ++team) {
    for (int i = 0; i < context.TeamCount[team]; ++i) {
      const std::string& entry = context.TeamPlayers[team][i];
      // Everything from the last space and opening bracket onward is cut off, which leaves the
      // bare player name; an entry with no race label is kept whole.
      found[team].insert(entry.substr(0, entry.rfind(" (")));
    }
  }
  // Each of its names is one of ours (from 1.32 it reports the names cut at 15 bytes).
  ASSERT_EQ(found.size(), expected.size());
  for (const auto& [team, names] : expected) {
    std::multiset<std::string>& ours = found[team];
    for (const std::string& name : names) {
      const auto match = std::find_if(ours.begin(), ours.end(), [&](const std::string& our) {
        return testsupport::SameAsPeerName(our, name);
      });
      ASSERT_NE(match, ours.end()) << "team " << team << ": " << name;
      // Each match is removed, so a repeated name has to appear as often on our side, and any of
      // our names left over fails the check for that team.
      ours.erase(match);
    }
    EXPECT_TRUE(ours.empty()) << "team " << team;
  }
}

// When the corpus is absent, OrAbsentRow supplies a single row with an empty path, which the test
// skips instead of having no instances.
INSTANTIATE_TEST_SUITE_P(
    Corpus, CorpusQuickOpen,
    ::testing::ValuesIn(testsupport::OrAbsentRow(testsupport::CorpusReplays())),
    [](const auto& info) { return testsupport::CorpusTestName(info.param); });

}  // namespace
