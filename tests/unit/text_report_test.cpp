// Text reports from the template files of the program folder, and the list of those templates.
#include "services/text_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "services/translation.h"
#include "support/file_size_limit.h"
#include "support/nonregular_files.h"
#include "support/services_fixture.h"

// After the fixture, whose games have "slots", which Qt takes for a word of its own.
#include "support/core_application.h"

namespace {

namespace fs = std::filesystem;
using testsupport::GameOf;
using testsupport::QuietLabel;
using testsupport::ReadText;

class TextReportTest : public testsupport::ServicesTest {
 protected:
  void OpenGame() {
    testsupport::GameBuilder game = GameOf({{"A", 0, 0x02}, {"B", 1, 0x01}});
    game.mapPath = "Maps/FrozenThrone/(6)StranglethornVale.w3x";
    replay_ = WriteGame("game.w3g", game, testsupport::HeaderOf(22, 65000));
    ASSERT_TRUE(QuickOpen(main_, replay_));
  }
  void WriteTemplate(const std::string& name, const std::string& text) {
    Folder("program/templates");
    dir_.Write("program/templates/" + name, testsupport::Bytes(text.begin(), text.end()));
  }
  std::string replay_;
};

TEST_F(TextReportTest, WordsAreWrittenWithOneSpaceAndALineBreakAlone) {
  OpenGame();
  EXPECT_EQ(ReportText(main_, "Map: {Map} {#BR#}"), "Map: (6)StranglethornVale \r\n");
  // The layout between words is not kept; every blank, tab and line end separates.
  EXPECT_EQ(ReportText(main_, "  {Players}\t\t{#BR#}\n\n{Version}\r\n[{TimeOfGame}]{#BR#}x"),
            "A (Orc)-vs-B (Hum) \r\n1.22 [0:1:5]\r\nx ");
  // A word that only holds a line break among other text is no line break of its own.
  EXPECT_EQ(ReportText(main_, "a{#BR#}"), "a\r\n ");
  EXPECT_EQ(ReportText(main_, ""), "");
}

TEST_F(TextReportTest, TheReportIsWrittenBesideTheReplay) {
  OpenGame();
  WriteTemplate("template.txt", "Map: {Map} {#BR#}\nLength: {TimeOfGame} {#BR#}");
  EXPECT_EQ(WriteTextReport(main_, ".txt"), ReportStatus::Written);
  EXPECT_EQ(ReadText(replay_ + ".txt"), "Map: (6)StranglethornVale \r\nLength: 0:1:5 \r\n");
  // A second report replaces the first.
  WriteTemplate("template.txt", "{Version}");
  EXPECT_EQ(WriteTextReport(main_, ".txt"), ReportStatus::Written);
  EXPECT_EQ(ReadText(replay_ + ".txt"), "1.22 ");
  EXPECT_TRUE(prompter_.asked.empty());
}

TEST_F(TextReportTest, AReportCutShortLeavesTheEarlierReportAsItWas) {
  OpenGame();
  WriteTemplate("template.txt", "{Map} {Map} {Map} {Map} {Map} {Map} {Map}");
  const std::string old = "the report before\r\n";
  const std::string report = dir_.Write("game.w3g.txt", testsupport::Bytes(old.begin(), old.end()));
  {
    const testsupport::FileSizeLimit limit(64);
    ASSERT_TRUE(limit.set());
    EXPECT_EQ(WriteTextReport(main_, ".txt"), ReportStatus::NotWritten);
  }
  EXPECT_EQ(ReadText(report), old);
  for (const fs::directory_entry& entry : fs::directory_iterator(dir_.path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "game.w3g.txt" || !name.starts_with("game.w3g.txt")) << name;
  }
}

TEST_F(TextReportTest, AMissingTemplateIsReportedWithoutATitle) {
  OpenGame();
  EXPECT_EQ(WriteTextReport(main_, ".html"), ReportStatus::TemplateMissing);
  ASSERT_EQ(prompter_.asked.size(), 1u);
  EXPECT_EQ(prompter_.asked[0].text, "Не найден файл шаблона");
  EXPECT_EQ(prompter_.asked[0].caption, "");
  EXPECT_FALSE(std::filesystem::exists(replay_ + ".html"));
}

TEST_F(TextReportTest, NothingHappensWithoutAResult) {
  WriteTemplate("template.txt", "{Map}");
  EXPECT_EQ(WriteTextReport(main_, ".txt"), ReportStatus::NoResult);
  EXPECT_TRUE(prompter_.asked.empty());
}

TEST_F(TextReportTest, TheReplayItselfIsNeverTheReport) {
  OpenGame();
  WriteTemplate("template", "{Map}");
  const testsupport::Bytes before = testsupport::ReadFile(replay_);
  EXPECT_EQ(WriteTextReport(main_, ""), ReportStatus::NotWritten);
  EXPECT_EQ(WriteTextReport(main_, "/../../x"), ReportStatus::NotWritten);
  EXPECT_EQ(testsupport::ReadFile(replay_), before);
}

// Pipes, folders, sockets and devices are neither read as templates nor written as reports, and
// nothing waits on them.
TEST_F(TextReportTest, NonRegularFilesAreNeitherTemplatesNorReports) {
  OpenGame();
  WriteTemplate("template.txt", "{Map}");
  for (const testsupport::NonRegularFile& odd :
       testsupport::MakeNonRegularFiles(Folder("odd-reports"), "game.w3g.txt", false)) {
    SCOPED_TRACE(odd.label);
    ASSERT_TRUE(QuickOpen(main_, WriteGame(odd.folder.substr(dir_.path().size() + 1) + "/game.w3g",
                                           GameOf({{"A", 0, 0x02}}))));
    EXPECT_EQ(WriteTextReport(main_, ".txt"), ReportStatus::NotWritten);
    EXPECT_TRUE(testsupport::IsStillNonRegular(odd.path));
  }
  EXPECT_TRUE(prompter_.asked.empty());

  int index = 0;
  for (const testsupport::NonRegularFile& odd :
       testsupport::MakeNonRegularFiles(Folder("odd-templates"), "template.txt", false)) {
    SCOPED_TRACE(odd.label);
    // A program folder whose templates folder holds the odd file.
    const std::string program = Folder("program" + std::to_string(++index));
    fs::create_directory_symlink(odd.folder, program + "/templates");
    main_.Property->ProgramFolderSlash = program + "/";
    prompter_.asked.clear();
    EXPECT_EQ(WriteTextReport(main_, ".txt"), ReportStatus::TemplateMissing);
    EXPECT_EQ(prompter_.Texts(), std::vector<std::string>{"Не найден файл шаблона"});
    EXPECT_TRUE(testsupport::IsStillNonRegular(odd.path));
  }
}

TEST_F(TextReportTest, TheTemplateListTakesItsCaptionsFromTheTemplatesSection) {
  WriteIni("[Quorvel]\nQuorvel_TagPlayersName=6\n[Templates]\n.txt=Карточка игры\n");
  ReadMainConfiguration();
  WriteTemplate("template.txt", "x");
  WriteTemplate("template.bbcode", "x");
  WriteTemplate("template", "x");            // no suffix: its report would be the replay itself
  WriteTemplate("other.txt", "x");           // not a template
  Folder("program/templates/template.dir");  // folders are never templates
  QuietLabel label;
  std::vector<std::pair<std::string, std::string>> rows;
  for (const ReportTemplate& row : ListReportTemplates(*main_.Property, label))
    rows.emplace_back(row.Suffix, row.Caption);
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::string>>{{".bbcode", ".bbcode"},
                                                                    {".txt", "Карточка игры"}}));
}

// The templates delivered in the program folder of the build, with their captions in the
// delivered Quorvel.ini.
TEST_F(TextReportTest, TheDeliveredTemplatesAreListedAndWritten) {
  // The program folder's Quorvel.ini belongs to whoever ran the program there: the captions are
  // read from the delivered one.
  main_.Property->ProgramFolderSlash = std::string(QUORVEL_PROGRAM_DIR) + "/";
  main_.Property->IniFile =
      std::make_shared<IniFile>(std::string(QUORVEL_SOURCE_DIR) + "/data/Quorvel.ini");
  QuietLabel label;
  std::vector<ReportTemplate> rows = ListReportTemplates(*main_.Property, label);
  ASSERT_GE(rows.size(), 2u);
  for (const ReportTemplate& row : rows) {
    EXPECT_NE(row.Caption, row.Suffix) << row.Suffix << ": no caption in [Templates]";
    OpenGame();
    ASSERT_EQ(WriteTextReport(main_, row.Suffix), ReportStatus::Written) << row.Suffix;
    const std::string report = ReadText(replay_ + row.Suffix);
    EXPECT_NE(report.find("(6)StranglethornVale"), std::string::npos) << report;
    EXPECT_NE(report.find("A (Orc)-vs-B (Hum)"), std::string::npos) << report;
    // Every token of the delivered templates has a meaning.
    EXPECT_EQ(report.find('{'), std::string::npos) << report;
  }
}

// The English translation the build made, installed for one test.
class EnglishRun {
 public:
  EnglishRun() {
    testsupport::StartCoreApplication();
    installed =
        InstallTranslation(ProgramLanguage::English, std::string(QUORVEL_PROGRAM_DIR) + "/");
  }
  ~EnglishRun() { InstallTranslation(ProgramLanguage::Russian, {}); }
  EnglishRun(const EnglishRun&) = delete;
  EnglishRun& operator=(const EnglishRun&) = delete;

  bool installed = false;
};

// The delivered templates in an English run: English captions and English cards, whose only
// Cyrillic could come from the replay (and this one has none).
TEST_F(TextReportTest, AnEnglishRunListsAndWritesTheEnglishTemplates) {
  const EnglishRun english;
  ASSERT_TRUE(english.installed);

  main_.Property->ProgramFolderSlash = std::string(QUORVEL_PROGRAM_DIR) + "/";
  main_.Property->IniFile =
      std::make_shared<IniFile>(std::string(QUORVEL_SOURCE_DIR) + "/data/Quorvel.ini");
  QuietLabel label;
  std::vector<std::pair<std::string, std::string>> rows;
  for (const ReportTemplate& row : ListReportTemplates(*main_.Property, label))
    rows.emplace_back(row.Suffix, row.Caption);
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::string>>{
                      {".bbcode", "Forum post (BBCode)"}, {".txt", "Game card (text)"}}));
  for (const auto& [suffix, caption] : rows) {
    OpenGame();
    ASSERT_EQ(WriteTextReport(main_, suffix), ReportStatus::Written) << suffix;
    const std::string report = ReadText(replay_ + suffix);
    EXPECT_NE(report.find("Map:"), std::string::npos) << report;
    EXPECT_NE(report.find("(6)StranglethornVale"), std::string::npos) << report;
    // Cyrillic letters are D0 xx and D1 xx in UTF-8.
    EXPECT_EQ(report.find_first_of("\xD0\xD1"), std::string::npos) << report;
  }
}

// A user's template of the program folder stands in for the delivered English one.
TEST_F(TextReportTest, AnEnglishRunKeepsTheUsersOwnTemplate) {
  const EnglishRun english;
  ASSERT_TRUE(english.installed);
  WriteTemplate("template.txt", "Mine: {Map}");
  OpenGame();
  ASSERT_EQ(WriteTextReport(main_, ".txt"), ReportStatus::Written);
  EXPECT_EQ(ReadText(replay_ + ".txt"), "Mine: (6)StranglethornVale ");
}

}  // namespace
