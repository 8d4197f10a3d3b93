// The favourites panel on the offscreen platform: its toolbar commands, the program's own list
// file and the list files the user chooses.
#include "favourites/favourites_panel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <filesystem>

#include "favourites/favourites_model.h"
#include "services/file_chooser.h"
#include "support/offscreen_application.h"
#include "support/recording_prompter.h"
#include "support/temp_dir.h"

namespace {

using testsupport::RecordingPrompter;
using testsupport::TempDir;

using testsupport::AnsweringFileChooser;

// Reads a whole file as a string, for comparing saved list files.
std::string Text(const std::string& path) {
  const testsupport::Bytes bytes = testsupport::ReadFile(path);
  return std::string(bytes.begin(), bytes.end());
}

// Each test gets a fresh temporary folder, a prompter and a file chooser that record what they are
// asked, and a panel whose program folder is that temporary folder. The panel's analyse callback
// appends to analysed_.
class FavouritesPanelTest : public ::testing::Test {
 protected:
  // Qt widgets need an application; one offscreen application serves the whole suite.
  static void SetUpTestSuite() { testsupport::StartOffscreenApplication(); }

  std::string Folder() const { return dir_.path() + "/"; }
  // Column 0 shows an entry's name and column 1 its folder, as the tests below check.
  std::string Shown(int row, int column) const {
    return panel_.model()->index(row, column).data().toString().toStdString();
  }
  void Select(int row) { panel_.view()->selectRow(row); }
  void DoubleClick(int row) {
    QTableView* view = panel_.view();
    // The view's own signal: synthetic double clicks in a row are merged by the timing of clicks.
    emit view->doubleClicked(view->model()->index(row, 0));
  }

  // Members are built in declaration order, so dir_, prompter_, files_ and analysed_ exist before
  // panel_ uses them. Declaring panel_ earlier would hand it unbuilt members.
  TempDir dir_;
  RecordingPrompter prompter_;
  AnsweringFileChooser files_;
  std::vector<std::string> analysed_;
  FavouritesPanel panel_{prompter_, files_, dir_.path() + "/",
                         [this](const std::string& path) { analysed_.push_back(path); }};
};

TEST_F(FavouritesPanelTest, TheToolbarCarriesItsHintsInOrder) {
  std::vector<std::string> hints;
  for (QAction* action : panel_.toolBar()->actions())
    hints.push_back(action->toolTip().toStdString());
  EXPECT_EQ(hints, (std::vector<std::string>{"Добавить новый реплей", "Удалить реплей из списка",
                                             "Анализировать реплей", "Новый список",
                                             "Очистить несуществующие реплеи", "Сохранить список",
                                             "Загрузить список", "Закрыть \"Избранное\""}));
  EXPECT_EQ(panel_.windowTitle().toStdString(), "Избранное");
  // The name column is expected to be 288 wide.
  EXPECT_EQ(panel_.view()->horizontalHeader()->sectionSize(0), 288);
}

TEST_F(FavouritesPanelTest, EntriesAreAddedRemovedAndAnalysed) {
  panel_.show();
  // From the file dialog: the chosen file's name and folder.
  files_.answer = dir_.File("My Replays/a b.w3g");
  panel_.addReplayAction()->trigger();
  ASSERT_EQ(files_.opened.size(), 1u);
  EXPECT_EQ(files_.opened[0].filterName, "w3g");
  EXPECT_EQ(files_.opened[0].filterPattern, "*.w3g");
  // A cancelled dialog adds nothing.
  files_.answer.clear();
  panel_.addReplayAction()->trigger();
  // From the browser: the selected file in the browser's folder.
  panel_.addEntry("c.w3g", "/r/");
  // A name with a byte outside ASCII is kept as it is.
  panel_.addEntry("\xe4.w3g", "/r/");
  ASSERT_EQ(panel_.model()->rowCount(), 3);
  EXPECT_EQ(Shown(0, 0), "a b.w3g");
  EXPECT_EQ(Shown(0, 1), Folder() + "My Replays/");
  EXPECT_EQ(Shown(1, 0), "c.w3g");
  EXPECT_EQ(Shown(1, 1), "/r/");

  // Nothing selected: nothing to analyse or remove.
  panel_.analyseAction()->trigger();
  panel_.removeAction()->trigger();
  EXPECT_TRUE(analysed_.empty());
  EXPECT_EQ(panel_.model()->rowCount(), 3);

  // Analyse takes the selected row, which is row 1. A double click analyses its own row, row 0,
  // whatever is selected. Each path is the folder followed by the name.
  Select(1);
  panel_.analyseAction()->trigger();
  DoubleClick(0);
  EXPECT_EQ(analysed_, (std::vector<std::string>{"/r/c.w3g", Folder() + "My Replays/a b.w3g"}));

  Select(0);
  // Removing row 0 moves the later entries up.
  panel_.removeAction()->trigger();
  ASSERT_EQ(panel_.list().size(), 2u);
  EXPECT_EQ(panel_.list().at(0).Path(), "/r/c.w3g");
  EXPECT_EQ(panel_.list().at(1).Path(), "/r/\xe4.w3g");

  // A new list empties the panel without asking anything.
  panel_.newListAction()->trigger();
  EXPECT_EQ(panel_.model()->rowCount(), 0);
  EXPECT_TRUE(prompter_.asked.empty());
}

TEST_F(FavouritesPanelTest, EntriesWhoseFilesAreGoneAreDropped) {
  // Only one.w3g and four.w3g exist on disk, so the two entries between them are dropped.
  dir_.Write("one.w3g", {});
  dir_.Write("four.w3g", {});
  for (const char* name : {"one.w3g", "two.w3g", "three.w3g", "four.w3g"})
    panel_.addEntry(name, Folder());
  panel_.dropMissingAction()->trigger();
  ASSERT_EQ(panel_.model()->rowCount(), 2);
  EXPECT_EQ(Shown(0, 0), "one.w3g");
  EXPECT_EQ(Shown(1, 0), "four.w3g");
}

TEST_F(FavouritesPanelTest, ListsAreSavedAndLoadedThroughTheFileDialogs) {
  panel_.addEntry("a b.w3g", "/r/My Replays/");
  panel_.addEntry("e.w3g", "/r/");
  // The answer has no extension. The list is written to "mine.fav" with stars for spaces and a
  // carriage return after each record, and no file "mine" is made.
  files_.answer = dir_.File("mine");
  panel_.saveListAction()->trigger();
  ASSERT_EQ(files_.saved.size(), 1u);
  EXPECT_EQ(files_.saved[0].filterPattern, "*.fav");
  EXPECT_EQ(files_.saved[0].defaultSuffix, "fav");
  EXPECT_EQ(Text(dir_.File("mine.fav")), "a*b.w3g /r/My*Replays/ \re.w3g /r/ \r");
  EXPECT_FALSE(std::filesystem::exists(dir_.File("mine")));

  // Loading replaces the list, so "other.w3g" is gone and the two saved entries come back.
  panel_.newListAction()->trigger();
  panel_.addEntry("other.w3g", "/s/");
  files_.answer = dir_.File("mine.fav");
  panel_.loadListAction()->trigger();
  ASSERT_EQ(files_.opened.size(), 1u);
  EXPECT_EQ(files_.opened[0].filterPattern, "*.fav");
  ASSERT_EQ(panel_.model()->rowCount(), 2);
  EXPECT_EQ(panel_.list().at(0).Path(), "/r/My Replays/a b.w3g");
  EXPECT_EQ(panel_.list().at(1).Path(), "/r/e.w3g");
  EXPECT_TRUE(prompter_.asked.empty());

  // A list that cannot be read is told, and the list stays.
  files_.answer = dir_.File("gone.fav");
  panel_.loadListAction()->trigger();
  EXPECT_EQ(prompter_.Texts(),
            std::vector<std::string>{"Не удалось загрузить список:\n" + dir_.File("gone.fav")});
  EXPECT_EQ(panel_.model()->rowCount(), 2);
  // A folder under the chosen name makes the save fail, and the second message carries the
  // program's caption.
  std::filesystem::create_directory(dir_.File("folder.fav"));
  files_.answer = dir_.File("folder.fav");
  panel_.saveListAction()->trigger();
  ASSERT_EQ(prompter_.asked.size(), 2u);
  EXPECT_EQ(prompter_.asked[1].text, "Не удалось сохранить список:\n" + dir_.File("folder.fav"));
  EXPECT_EQ(prompter_.asked[1].caption, "Quorvel");
}

// The dialog asks about the name it answers; a list under the name the panel makes of it (".fav"
// added) is replaced only when the user says so.
TEST_F(FavouritesPanelTest, AListUnderTheExtendedNameIsReplacedOnlyWhenTheUserSaysSo) {
  // The loop runs once refusing and once accepting. The question is cleared before each save so
  // each round sees exactly one. The file holds the new list only after Yes.
  for (const PromptAnswer answer : {PromptAnswer::No, PromptAnswer::Yes}) {
    const std::string before = "old.w3g /r/ \r";
    const std::string old =
        dir_.Write(".mine.fav", testsupport::Bytes(before.begin(), before.end()));
    panel_.newListAction()->trigger();
    panel_.addEntry("new.w3g", "/s/");
    files_.answer = dir_.File(".mine");
    prompter_.asked.clear();
    prompter_.answers = {answer};
    panel_.saveListAction()->trigger();
    ASSERT_EQ(prompter_.asked.size(), 1u);
    EXPECT_EQ(prompter_.asked[0].text, "Файл " + old + " уже существует.\nЗаменить его?");
    EXPECT_EQ(prompter_.asked[0].buttons, PromptButtons::YesNo);
    EXPECT_EQ(Text(old), answer == PromptAnswer::Yes ? "new.w3g /s/ \r" : before);
    EXPECT_FALSE(std::filesystem::exists(dir_.File(".mine")));
  }
}

TEST_F(FavouritesPanelTest, TheProgramListIsLoadedAtStartAndWrittenAtTheEnd) {
  // No "Fav.qvf": an empty list, written at the end as an empty file.
  EXPECT_EQ(panel_.loadProgramList(), FavouritesLoad::Missing);
  EXPECT_TRUE(panel_.saveProgramList());
  EXPECT_EQ(Text(dir_.File("Fav.qvf")), "");

  // Byte 13 is the carriage return that ends a record.
  dir_.Write("Fav.qvf", testsupport::Bytes{'a', '.', 'w', '3', 'g', ' ', '/', 'r', '/', ' ', 13});
  EXPECT_EQ(panel_.loadProgramList(), FavouritesLoad::Loaded);
  ASSERT_EQ(panel_.model()->rowCount(), 1);
  EXPECT_EQ(Shown(0, 0), "a.w3g");
  panel_.addEntry("b c.w3g", "/s/");
  EXPECT_TRUE(panel_.saveProgramList());
  // The added entry is written after the loaded one.
  EXPECT_EQ(Text(dir_.File("Fav.qvf")), "a.w3g /r/ \rb*c.w3g /s/ \r");
}

TEST_F(FavouritesPanelTest, AProgramListThatCannotBeReadIsNotWrittenOver) {
  // The program list is larger than kFavouritesFileLimit, so loading refuses it and the panel
  // stays empty.
  const std::string path =
      dir_.WriteSparse("Fav.qvf", "a.w3g /r/ \r", kFavouritesFileLimit + 10, "b.w3g /r/ \r");
  EXPECT_EQ(panel_.loadProgramList(), FavouritesLoad::TooLarge);
  EXPECT_EQ(panel_.model()->rowCount(), 0);
  panel_.addEntry("c.w3g", "/r/");
  // After a refused load, saving the program list fails, and the file keeps its size instead of
  // being replaced by the one entry added since.
  EXPECT_FALSE(panel_.saveProgramList());
  EXPECT_EQ(std::filesystem::file_size(path), kFavouritesFileLimit + 10);
}

TEST_F(FavouritesPanelTest, ThePanelIsShownAndHidden) {
  // Every visibilityChanged signal from here on is counted.
  QSignalSpy visibility(&panel_, &FavouritesPanel::visibilityChanged);
  EXPECT_FALSE(panel_.isVisible());
  panel_.toggle();
  EXPECT_TRUE(panel_.isVisible());
  panel_.closeAction()->trigger();
  EXPECT_FALSE(panel_.isVisible());
  panel_.toggle();
  panel_.toggle();
  EXPECT_FALSE(panel_.isVisible());
  // Show, close, show and hide give four signals: the first carries true and the second false.
  ASSERT_EQ(visibility.count(), 4);
  EXPECT_TRUE(visibility.at(0).at(0).toBool());
  EXPECT_FALSE(visibility.at(1).at(0).toBool());
}

}  // namespace
