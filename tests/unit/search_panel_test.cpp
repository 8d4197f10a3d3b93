// The search panel on the offscreen platform: a search through a folder tree, stopped or not,
// and the way from a result to its file.
#include "search/search_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <set>

#include "search/search_label.h"
#include "search/search_result_model.h"
#include "services/folder_chooser.h"
#include "support/offscreen_application.h"
#include "support/recording_prompter.h"
#include "support/temp_dir.h"

namespace {

using testsupport::AnsweringFolderChooser;

using testsupport::TempDir;

class SearchPanelTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testsupport::StartOffscreenApplication(); }

  void SetUp() override {
    for (const char* folder : {"R/Old", "R/Other/Deep", "R/vs.w3g"})
      std::filesystem::create_directories(dir_.File(folder));
    for (const char* file : {"R/a vs b.w3g", "R/notes vs.txt", "R/plain.w3g", "R/Old/x-VS-y.w3g",
                             "R/Other/Deep/vs\xff.w3g"})
      dir_.Write(file, {});
  }

  SearchPanel::Callbacks Recording() {
    SearchPanel::Callbacks callbacks;
    callbacks.goToFolder = [this](const std::string& folder) { shownFolders_.push_back(folder); };
    callbacks.analyse = [this](const std::string& path) { analysed_.push_back(path); };
    return callbacks;
  }

  std::vector<std::string> Lines(const SearchPanel& panel) const {
    std::vector<std::string> lines;
    const SearchResultModel* model = panel.results();
    for (int row = 0; row < model->rowCount(); ++row)
      lines.push_back(model->index(row).data().toString().toStdString());
    return lines;
  }

  std::string Root() const { return dir_.File("R") + "/"; }

  void Search(SearchPanel& panel, const QString& text) {
    panel.open(dir_.File("R"));
    panel.textField()->setText(text);
    panel.findButton()->click();
  }

  void DoubleClick(SearchPanel& panel, int line) {
    QListView* view = panel.resultView();
    // The view's own signal: synthetic double clicks in a row are merged by the timing of clicks.
    emit view->doubleClicked(view->model()->index(line, 0));
  }

  TempDir dir_;
  AnsweringFolderChooser chooser_;
  std::vector<std::string> shownFolders_;
  std::vector<std::string> analysed_;
};

TEST_F(SearchPanelTest, ThePanelStartsWithItsTexts) {
  SearchPanel panel(chooser_, Recording());
  EXPECT_EQ(panel.statusLabel()->text().toStdString(), "Где ищем:");
  EXPECT_EQ(panel.textField()->text().toStdString(), "Текст для поиска");
  EXPECT_EQ(panel.textField()->toolTip().toStdString(),
            "введите сочетание символов, <br>которое должно присутствовать в названии реплея<br>"
            "расширение реплея (w3g) вводить не нужно, оно добавляется автоматически<br>"
            "Получаемая маска: *(текст)*.w3g");
  EXPECT_EQ(panel.subFolders()->text().toStdString(), "Подкаталоги");
  EXPECT_TRUE(panel.subFolders()->isChecked());
  EXPECT_EQ(panel.findButton()->text().toStdString(), "Найти");
  EXPECT_EQ(panel.stopButton()->text().toStdString(), "Стоп");
  EXPECT_EQ(panel.closeButton()->text().toStdString(), "Закрыть");
  EXPECT_FALSE(panel.stopButton()->isEnabled());
  EXPECT_FALSE(panel.isVisible());

  // Opening it shows the browser's folder; the folder button asks for another.
  panel.open("/r/old/");
  EXPECT_TRUE(panel.isVisible());
  EXPECT_EQ(panel.folderField()->text().toStdString(), "/r/old/");
  chooser_.answer = dir_.File("R");
  panel.chooseButton()->click();
  ASSERT_EQ(chooser_.asked.size(), 1u);
  EXPECT_EQ(chooser_.asked[0].second, "/r/old/");
  EXPECT_EQ(panel.folderField()->text().toStdString(), dir_.File("R"));

  // A click into the search text takes the prompt text away, and only that text.
  QTest::mouseClick(panel.textField(), Qt::LeftButton);
  EXPECT_EQ(panel.textField()->text().toStdString(), "");
  panel.textField()->setText("vs");
  QTest::mouseClick(panel.textField(), Qt::LeftButton);
  EXPECT_EQ(panel.textField()->text().toStdString(), "vs");

  // Escape closes it.
  QTest::keyClick(panel.textField(), Qt::Key_Escape);
  EXPECT_FALSE(panel.isVisible());
}

TEST_F(SearchPanelTest, ASearchListsTheMatchesOfTheTreeFourLinesEach) {
  SearchPanel panel(chooser_, Recording());
  QSignalSpy finished(&panel, &SearchPanel::searchFinished);
  Search(panel, "vs");
  ASSERT_EQ(finished.count(), 1);
  EXPECT_EQ(finished.at(0).at(0).toInt(), 3);
  const std::string link = "*Кликни сюда для перехода к файлу*";
  const std::vector<std::string> lines = Lines(panel);
  ASSERT_EQ(lines.size(), 12u);
  // The matches of a folder before those of its sub-folders; "vs.w3g" is a folder.
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
            (std::vector<std::string>{"a vs b.w3g", Root(), link, ""}));
  const std::set<std::string> deeper{lines[4] + " in " + lines[5], lines[8] + " in " + lines[9]};
  EXPECT_EQ(deeper, (std::set<std::string>{"x-VS-y.w3g in " + Root() + "Old/",
                                           "vs\xef\xbf\xbd.w3g in " + Root() + "Other/Deep/"}));
  EXPECT_EQ(lines[6], link);
  EXPECT_EQ(lines[11], "");
  EXPECT_EQ(panel.results()->records()[0].Name, "a vs b.w3g");
  EXPECT_EQ(panel.statusLabel()->text().toStdString(), "Где ищем:");
  EXPECT_TRUE(panel.findButton()->isEnabled());
  EXPECT_FALSE(panel.stopButton()->isEnabled());

  // Without sub-folders only the folder itself; the prompt text is searched like any other.
  panel.subFolders()->setChecked(false);
  panel.findButton()->click();
  EXPECT_EQ(panel.results()->rowCount(), 4);
  panel.textField()->setText("Текст для поиска");
  panel.findButton()->click();
  EXPECT_EQ(panel.results()->rowCount(), 0);
  // An empty folder field, or a folder that does not exist, yields nothing; an empty field does
  // not search the current folder.
  testsupport::CurrentFolder current(dir_.File("R"));
  panel.textField()->setText("vs");
  for (const QString& folder : {QString(), QString::fromStdString(dir_.File("none"))}) {
    panel.folderField()->setText(folder);
    panel.findButton()->click();
    EXPECT_EQ(panel.results()->rowCount(), 0);
  }
  EXPECT_EQ(finished.count(), 5);
}

TEST_F(SearchPanelTest, AnEmptySearchTextIsTold) {
  SearchPanel panel(chooser_, Recording());
  QSignalSpy finished(&panel, &SearchPanel::searchFinished);
  Search(panel, "vs");
  Search(panel, "");
  EXPECT_EQ(panel.statusLabel()->text().toStdString(), "Строка поиска пуста!");
  EXPECT_EQ(finished.count(), 1);
  // The results of the last search stay.
  EXPECT_EQ(panel.results()->rowCount(), 12);
}

TEST_F(SearchPanelTest, StopEndsARunningSearchWithWhatItFound) {
  SearchPanel panel(chooser_, Recording());
  QSignalSpy finished(&panel, &SearchPanel::searchFinished);
  // The window handles its events before the search enters the first sub-folder.
  bool stopEnabled = false;
  bool findEnabled = true;
  std::string shown;
  QTimer::singleShot(0, &panel, [&] {
    stopEnabled = panel.stopButton()->isEnabled();
    findEnabled = panel.findButton()->isEnabled();
    shown = panel.statusLabel()->text().toStdString();
    // A second search cannot start inside the first.
    panel.findButton()->click();
    panel.startSearch();
    panel.stopButton()->click();
  });
  Search(panel, "vs");
  EXPECT_TRUE(stopEnabled);
  EXPECT_FALSE(findEnabled);
  EXPECT_EQ(shown, Root());
  ASSERT_EQ(finished.count(), 1);
  EXPECT_EQ(Lines(panel), (std::vector<std::string>{"a vs b.w3g", Root(),
                                                    "*Кликни сюда для перехода к файлу*", ""}));
  EXPECT_EQ(panel.statusLabel()->text().toStdString(), "Где ищем:");
  EXPECT_FALSE(panel.stopButton()->isEnabled());
  EXPECT_TRUE(panel.findButton()->isEnabled());

  // The next search runs in full again.
  panel.findButton()->click();
  EXPECT_EQ(panel.results()->rowCount(), 12);
}

TEST_F(SearchPanelTest, ADoubleClickOnTheLinkLineShowsAndAnalysesTheFile) {
  SearchPanel panel(chooser_, Recording());
  Search(panel, "a vs");
  ASSERT_EQ(panel.results()->rowCount(), 4);
  // The name and folder lines do nothing.
  DoubleClick(panel, 0);
  DoubleClick(panel, 1);
  DoubleClick(panel, 3);
  EXPECT_TRUE(shownFolders_.empty());
  EXPECT_TRUE(analysed_.empty());

  DoubleClick(panel, 2);
  EXPECT_EQ(shownFolders_, std::vector<std::string>{Root()});
  EXPECT_EQ(analysed_, std::vector<std::string>{Root() + "a vs b.w3g"});
  EXPECT_FALSE(panel.isVisible());

  // A file gone since the search: its folder is shown, nothing analysed, the panel stays.
  panel.show();
  std::filesystem::remove(Root() + "a vs b.w3g");
  DoubleClick(panel, 2);
  EXPECT_EQ(shownFolders_, (std::vector<std::string>{Root(), Root()}));
  EXPECT_EQ(analysed_.size(), 1u);
  EXPECT_TRUE(panel.isVisible());
}

TEST_F(SearchPanelTest, AFolderWhoseNameIsNoValidTextIsSearchedUnderItsOwnBytes) {
  const std::string odd = dir_.File("odd\xff") + "/";
  std::filesystem::create_directories(odd);
  dir_.Write("odd\xff/a vs c.w3g", {});
  SearchPanel panel(chooser_, Recording());
  panel.open(odd);
  panel.textField()->setText("vs");
  panel.findButton()->click();
  ASSERT_EQ(panel.results()->records().size(), 1u);
  EXPECT_EQ(panel.results()->records()[0].Folder, odd);

  // The folder button starts at those bytes, and a folder it gives is searched under its own.
  chooser_.answer = odd;
  panel.chooseButton()->click();
  ASSERT_EQ(chooser_.asked.size(), 1u);
  EXPECT_EQ(chooser_.asked[0].second, odd);
  panel.findButton()->click();
  EXPECT_EQ(panel.results()->records().size(), 1u);

  // A folder typed in is taken as it reads.
  panel.folderField()->setText(QString::fromStdString(Root()));
  panel.findButton()->click();
  EXPECT_EQ(panel.results()->records().size(), 3u);
}

TEST_F(SearchPanelTest, ClosingThePanelLetsTheSearchGoOn) {
  SearchPanel panel(chooser_, Recording());
  QTimer::singleShot(0, &panel, [&] { panel.closeButton()->click(); });
  Search(panel, "vs");
  EXPECT_FALSE(panel.isVisible());
  EXPECT_EQ(panel.results()->rowCount(), 12);
}

}  // namespace
