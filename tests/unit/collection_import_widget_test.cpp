// The bulk import controls on the offscreen platform, importing through the real parser into a
// database of the test's own.
#include "collection/collection_import_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <filesystem>

#include "services/collection/replay_library.h"
#include "services/folder_chooser.h"
#include "services/replay_context.h"
#include "support/collection_fixture.h"
#include "support/offscreen_application.h"
#include "support/recording_prompter.h"
#include "support/sample_replay.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

using testsupport::AnsweringFolderChooser;

using testsupport::RecordingPrompter;
using testsupport::TempDir;

// Answers the folder question with a folder of the test, and keeps what was asked.
class CollectionImportWidgetTest : public ::testing::Test {
 protected:
  // Widgets need an application object, so the offscreen one is started once for the whole suite,
  // before any test builds a widget.
  static void SetUpTestSuite() { testsupport::StartOffscreenApplication(); }

  // The ASSERTs end the test at once if the parser library or the collection database cannot be
  // opened, so later checks never run against a half-set-up fixture.
  void SetUp() override {
    main_.Property = std::make_shared<QUORVEL_PROPERTY>();
    main_.Prompts = &prompter_;
    ASSERT_EQ(LoadParserLibrary(main_, std::string(QUORVEL_PROGRAM_DIR) + "/libvantrel.so"),
              ParserLoadResult::Loaded);
    ASSERT_EQ(library_.Open(database_), CollectionOpen::Opened);
    std::filesystem::create_directories(dir_.File("replays/sub"));
    // Files 0 to 5 go straight into "replays" and 6 to 11 into "replays/sub"; the stop test
    // depends on this split to see 6 found when the walk ends before entering "sub".
    for (int i = 0; i < 12; ++i) {
      dir_.Write((i < 6 ? "replays/" : "replays/sub/") + std::to_string(i) + ".w3g",
                 testsupport::SampleReplay());
    }
  }

  TempDir dir_;
  // Members are built in declaration order, so dir_ exists before the environment variable, the
  // database file and library_ (which takes prompter_) are made from it.
  testsupport::ScopedEnv programDir_{"QUORVEL_PROGRAM_DIR", dir_.path().c_str()};
  std::string database_ = testsupport::MakeCollectionDatabase(dir_.File("quorvel.db3"));
  RecordingPrompter prompter_;
  TQuorvel_Is_Here main_;
  CReplayLibrary library_{prompter_};
  AnsweringFolderChooser chooser_;
};

TEST_F(CollectionImportWidgetTest, TheChosenFolderIsImported) {
  CollectionImportWidget widget(library_, main_, chooser_);
  // This becomes the folder the first question starts from, as the check on asked[0].second shows.
  widget.setFolderBytes("/start");
  chooser_.answer = dir_.File("replays");
  widget.chooseButton()->click();
  ASSERT_EQ(chooser_.asked.size(), 1u);
  EXPECT_EQ(chooser_.asked[0].first, "Путь к локальной папке для поиска");
  EXPECT_EQ(chooser_.asked[0].second, "/start");
  EXPECT_EQ(widget.folderBytes(), dir_.File("replays"));
  // A cancelled question leaves the field alone.
  chooser_.answer.clear();
  widget.chooseButton()->click();
  EXPECT_EQ(widget.folderBytes(), dir_.File("replays"));

  // The spy must exist before the click, because the whole import runs inside click() and the
  // signal is emitted before it returns.
  QSignalSpy finished(&widget, &CollectionImportWidget::importFinished);
  EXPECT_TRUE(widget.startButton()->isEnabled());
  EXPECT_FALSE(widget.stopButton()->isEnabled());
  widget.startButton()->click();
  ASSERT_EQ(finished.count(), 1);
  // The signal's first argument is the number of replays found, here all 12 from both folders.
  EXPECT_EQ(finished.at(0).at(0).toInt(), 12);
  EXPECT_EQ(widget.statusLabel()->text().toStdString(), "Найдено реплеев: 12");
  EXPECT_TRUE(widget.startButton()->isEnabled());
  EXPECT_FALSE(widget.stopButton()->isEnabled());
  EXPECT_EQ(testsupport::RawDatabase(database_).Value("SELECT count(*) FROM Replay"), "12");
  EXPECT_TRUE(prompter_.asked.empty());
}

// A folder whose name is no UTF-8 text: the field shows it as best it can, the import walks the
// folder of those very bytes, and so does the next question for a folder.
TEST_F(CollectionImportWidgetTest, AFolderNameThatIsNoTextKeepsItsBytes) {
  // The folder is renamed to bytes that are not UTF-8 text, so the field, the import and the
  // chooser must all carry the name as raw bytes.
  const std::string odd = dir_.File("r\xFF\xE9plays");
  std::filesystem::rename(dir_.File("replays"), odd);
  CollectionImportWidget widget(library_, main_, chooser_);
  chooser_.answer = odd;
  widget.chooseButton()->click();
  widget.startButton()->click();
  EXPECT_EQ(widget.statusLabel()->text().toStdString(), "Найдено реплеев: 12");
  EXPECT_EQ(testsupport::RawDatabase(database_).Value("SELECT count(*) FROM Replay"), "12");
  bool stored = false;
  // HasReplayFile reports success by its return value and whether the file is stored through its
  // reference argument.
  ASSERT_TRUE(library_.HasReplayFile(odd + "/0.w3g", stored));
  EXPECT_TRUE(stored);
  chooser_.answer.clear();
  widget.chooseButton()->click();
  ASSERT_EQ(chooser_.asked.size(), 2u);
  EXPECT_EQ(chooser_.asked[1].second, odd);
}

TEST_F(CollectionImportWidgetTest, AnEmptyFolderFieldIsTold) {
  CollectionImportWidget widget(library_, main_, chooser_);
  QSignalSpy finished(&widget, &CollectionImportWidget::importFinished);
  widget.startButton()->click();
  EXPECT_EQ(widget.statusLabel()->text().toStdString(), "Строка поиска пуста!");
  // An empty field only sets the status text; no import runs, so importFinished is never emitted.
  EXPECT_EQ(finished.count(), 0);
}

TEST_F(CollectionImportWidgetTest, TheStopButtonEndsARunningImport) {
  CollectionImportWidget widget(library_, main_, chooser_);
  widget.setFolderBytes(dir_.File("replays"));
  // Pressed as soon as the window handles its events: before the walk enters "sub".
  bool startEnabled = true;
  bool stopEnabled = false;
  // A zero-delay timer fires the first time the import handles window events, which is during the
  // walk; it records both button states while the import runs and then presses stop.
  QTimer::singleShot(0, &widget, [&] {
    startEnabled = widget.startButton()->isEnabled();
    stopEnabled = widget.stopButton()->isEnabled();
    widget.stopButton()->click();
  });
  widget.startButton()->click();
  EXPECT_FALSE(startEnabled);
  EXPECT_TRUE(stopEnabled);
  EXPECT_EQ(widget.statusLabel()->text().toStdString(), "Найдено реплеев: 6");
  EXPECT_TRUE(widget.startButton()->isEnabled());
  // The stop comes before any file is added, so 6 replays were found but none reached the
  // database.
  EXPECT_EQ(testsupport::RawDatabase(database_).Value("SELECT count(*) FROM Replay"), "0");
}

}  // namespace
