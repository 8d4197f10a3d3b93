// The rename panel with its token menu, the mass-rename page and the folder sort menu on the
// offscreen platform, renaming and sorting real replays through the real libvantrel.so.

// The fixtures first: their game builder has a member named like Qt's "slots" keyword.
#include "support/sample_replay.h"
#include "support/services_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "rename/folder_sort_menu.h"
#include "rename/mass_rename_model.h"
#include "rename/mass_rename_page.h"
#include "rename/single_rename_panel.h"
#include "rename/token_menu.h"
#include "services/naming_template.h"
#include "support/offscreen_application.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Bytes;
using testsupport::GameOf;
using testsupport::ReadFile;

// The name that the default template "[{Date}]{Players}_{Map}[{Version}]" gives the sample
// replay on the tests' day.
constexpr char kSampleName[] = "[05.03.2026]Alder (Hum)-vs-Brisk (Orc)_(2)EchoIsles[1.26].w3g";
constexpr char kUnreadable[] = "Не удается распаковать w3g файл";

const Bytes kNotAReplay = {'n', 'o', 't', ' ', 'a', ' ', 'r', 'e', 'p', 'l', 'a', 'y'};

std::vector<std::string> Captions(const QMenu& menu) {
  std::vector<std::string> captions;
  for (const QAction* action : menu.actions())
    captions.push_back(action->text().toStdString());
  return captions;
}

QAction* ActionOf(const QMenu& menu, const std::string& caption) {
  for (QAction* action : menu.actions()) {
    if (action->text().toStdString() == caption) return action;
  }
  ADD_FAILURE() << "no menu item " << caption;
  return nullptr;
}

// The files of a folder (not below) with their contents.
std::map<std::string, Bytes> FilesOf(const std::string& folder) {
  std::map<std::string, Bytes> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file()) files[entry.path().filename()] = ReadFile(entry.path());
  }
  return files;
}

class RenameWidgetsTest : public testsupport::ServicesTest {
 protected:
  static void SetUpTestSuite() { testsupport::StartOffscreenApplication(); }

  // Writes the sample replay to `name` in the folder "replays" and returns the folder.
  std::string WriteSample(const std::string& name) const {
    Folder("replays");
    dir_.Write("replays/" + name, testsupport::SampleReplay());
    return Folder("replays");
  }
};

// ----- the token menu -----

TEST_F(RenameWidgetsTest, EveryTokenItemAppendsItsTokenToTheField) {
  // The captions and tokens of the template service, whose texts its own tests check.
  std::vector<std::pair<std::string, std::string>> items;
  for (const TokenMenuItem& item : TokenMenuItems())
    items.emplace_back(item.caption, item.token);
  ASSERT_EQ(items.size(), 14u);
  TokenMenu menu;
  QLineEdit field;
  menu.attachTo(&field);
  std::vector<std::string> captions;
  for (const auto& item : items)
    captions.push_back(item.first);
  EXPECT_EQ(Captions(menu), captions);
  EXPECT_EQ(field.contextMenuPolicy(), Qt::CustomContextMenu);

  for (const auto& [caption, token] : items) {
    field.setText("[x]");
    // The cursor may stand anywhere: the token goes to the end.
    field.setCursorPosition(0);
    ActionOf(menu, caption)->trigger();
    EXPECT_EQ(field.text().toStdString(), "[x]" + token) << caption;
  }
}

TEST_F(RenameWidgetsTest, OneTokenMenuServesTheFieldItWasOpenedFromOrTheChosenOne) {
  TokenMenu menu;
  QLineEdit renameField;
  QLineEdit optionsField;
  menu.attachTo(&renameField);
  menu.attachTo(&optionsField);
  QAction* map = ActionOf(menu, "Имя карты");

  map->trigger();
  EXPECT_EQ(renameField.text().toStdString(), "{Map}");
  emit optionsField.customContextMenuRequested(QPoint(2, 2));
  EXPECT_TRUE(menu.isVisible());
  menu.hide();
  map->trigger();
  EXPECT_EQ(optionsField.text().toStdString(), "{Map}");

  // The chooser decides, whichever field opened the menu.
  menu.setTargetChooser([&] { return &renameField; });
  map->trigger();
  EXPECT_EQ(renameField.text().toStdString(), "{Map}{Map}");
  EXPECT_EQ(optionsField.text().toStdString(), "{Map}");
}

// ----- the single rename panel -----

TEST_F(RenameWidgetsTest, TheRenamePanelRenamesAfterTheConfiguredTemplate) {
  const std::string folder = WriteSample("game.w3g");
  ASSERT_TRUE(QuickOpen(main_, folder + "/game.w3g"));
  SingleRenamePanel panel(main_);
  QSignalSpy accepted(&panel, &SingleRenamePanel::accepted);
  EXPECT_FALSE(panel.isVisibleTo(nullptr));

  panel.open(folder, "game.w3g");
  EXPECT_FALSE(panel.isHidden());
  EXPECT_EQ(panel.path(), folder + "/game.w3g");
  EXPECT_EQ(panel.templateField()->text().toStdString(), "[{Date}]{Players}_{Map}[{Version}]");
  EXPECT_EQ(panel.newNameField()->text().toStdString(), kSampleName);
  EXPECT_EQ(panel.applyButton()->text().toStdString(), ">");
  EXPECT_EQ(panel.applyButton()->toolTip().toStdString(), "Применить изменения в шаблоне");
  EXPECT_EQ(panel.acceptButton()->text().toStdString(), "Принять");
  EXPECT_EQ(panel.cancelButton()->text().toStdString(), "Отмена");

  panel.acceptButton()->click();
  EXPECT_TRUE(panel.isHidden());
  EXPECT_EQ(accepted.count(), 1);
  EXPECT_EQ(panel.lastStatus(), SingleRename::Status::Renamed);
  EXPECT_EQ(FilesOf(folder),
            (std::map<std::string, Bytes>{{kSampleName, testsupport::SampleReplay()}}));
  EXPECT_TRUE(prompter_.asked.empty());
}

TEST_F(RenameWidgetsTest, TheTemplateIsAppliedAndTheNameTakenAsTyped) {
  const std::string folder = WriteSample("game.w3g");
  ASSERT_TRUE(QuickOpen(main_, folder + "/game.w3g"));
  SingleRenamePanel panel(main_);
  panel.open(folder, "game.w3g");

  panel.templateField()->setText("{Map}-");
  ActionOf(*panel.tokenMenu(), "Версия игры")->trigger();
  EXPECT_EQ(panel.templateField()->text().toStdString(), "{Map}-{Version}");
  // The new name follows the template only on ">".
  EXPECT_EQ(panel.newNameField()->text().toStdString(), kSampleName);
  panel.applyButton()->click();
  EXPECT_EQ(panel.newNameField()->text().toStdString(), "(2)EchoIsles-1.26.w3g");

  // Typed as it stands: no numbering.
  panel.newNameField()->clear();
  panel.newNameField()->insert(QString::fromUtf8("Финал.w3g"));
  panel.acceptButton()->click();
  EXPECT_EQ(panel.lastStatus(), SingleRename::Status::Renamed);
  EXPECT_EQ(FilesOf(folder),
            (std::map<std::string, Bytes>{{"Финал.w3g", testsupport::SampleReplay()}}));
  EXPECT_TRUE(prompter_.asked.empty());
}

TEST_F(RenameWidgetsTest, TheRenamePanelNeverReplacesAFileNorLeavesTheFolder) {
  struct Case {
    std::string typed;
    SingleRename::Status status;
    std::string told;  // what the user reads after "Принять" ("" for nothing)
  };
  const std::vector<Case> cases = {
      {"other.w3g", SingleRename::Status::TargetExists,
       "Файл «game.w3g» не переименован: файл «other.w3g» уже есть"},
      {"../game.w3g", SingleRename::Status::RefusedName,
       "Файл «game.w3g» не переименован: имя «../game.w3g» не подходит: в нём есть «/»"},
      {"sub/game.w3g", SingleRename::Status::RefusedName,
       "Файл «game.w3g» не переименован: имя «sub/game.w3g» не подходит: в нём есть «/»"},
      {"a:b.w3g", SingleRename::Status::RefusedName,
       "Файл «game.w3g» не переименован: имя «a:b.w3g» не подходит: в нём есть знак, "
       "недопустимый в имени файла (\\ : * ? \" < > | или управляющий)"},
      {"", SingleRename::Status::RefusedName,
       "Файл «game.w3g» не переименован: имя «» не подходит: оно пустое"},
      {"Финал", SingleRename::Status::RefusedName,
       "Файл «game.w3g» не переименован: имя «Финал» не подходит: оно не оканчивается на .w3g"},
      {"game.w3g", SingleRename::Status::Unchanged, ""},
  };
  const std::string folder = WriteSample("game.w3g");
  fs::create_directory(folder + "/sub");
  const Bytes other = {'k', 'e', 'e', 'p'};
  dir_.Write("replays/other.w3g", other);
  ASSERT_TRUE(QuickOpen(main_, folder + "/game.w3g"));
  SingleRenamePanel panel(main_);
  QSignalSpy accepted(&panel, &SingleRenamePanel::accepted);
  for (const Case& test : cases) {
    panel.open(folder, "game.w3g");
    panel.newNameField()->setText(QString::fromStdString(test.typed));
    prompter_.asked.clear();
    panel.acceptButton()->click();
    EXPECT_EQ(panel.lastStatus(), test.status) << test.typed;
    EXPECT_EQ(prompter_.Texts(),
              test.told.empty() ? std::vector<std::string>{} : std::vector<std::string>{test.told})
        << test.typed;
    EXPECT_TRUE(panel.isHidden());
    EXPECT_EQ(FilesOf(folder),
              (std::map<std::string, Bytes>{{"game.w3g", testsupport::SampleReplay()},
                                            {"other.w3g", other}}))
        << test.typed;
  }
  // The file list is refreshed after every "Принять".
  EXPECT_EQ(accepted.count(), static_cast<int>(cases.size()));
  EXPECT_TRUE(fs::is_empty(folder + "/sub"));
  EXPECT_FALSE(fs::exists(dir_.File("game.w3g")));
}

// A file name that is no UTF-8: the window cannot show it as it is, and must still find the file.
constexpr char kByteName[] = "\xff\xfe.w3g";

TEST_F(RenameWidgetsTest, AFileWhoseNameIsNoTextIsRenamed) {
  const std::string folder = WriteSample(kByteName);
  ASSERT_TRUE(QuickOpen(main_, folder + "/" + kByteName));
  SingleRenamePanel panel(main_);
  panel.open(folder, kByteName);
  panel.acceptButton()->click();
  EXPECT_EQ(panel.lastStatus(), SingleRename::Status::Renamed);
  EXPECT_EQ(FilesOf(folder),
            (std::map<std::string, Bytes>{{kSampleName, testsupport::SampleReplay()}}));
}

TEST_F(RenameWidgetsTest, CancelHidesThePanelAndRenamesNothing) {
  const std::string folder = WriteSample("game.w3g");
  ASSERT_TRUE(QuickOpen(main_, folder + "/game.w3g"));
  SingleRenamePanel panel(main_);
  QSignalSpy accepted(&panel, &SingleRenamePanel::accepted);
  panel.open(folder, "game.w3g");
  panel.cancelButton()->click();
  EXPECT_TRUE(panel.isHidden());
  EXPECT_EQ(panel.path(), "");
  // "Принять" after the panel was closed has no file to rename.
  panel.accept();
  EXPECT_EQ(panel.lastStatus(), SingleRename::Status::NoFile);
  EXPECT_EQ(accepted.count(), 1);
  EXPECT_TRUE(fs::exists(folder + "/game.w3g"));
}

// ----- the mass-rename page -----

class MassRenamePageTest : public RenameWidgetsTest {
 protected:
  // The row of the grid that lists `oldName`, selected; -1 when none lists it.
  int SelectRow(MassRenamePage& page, const std::string& oldName) {
    for (int row = 0; row < page.model()->rowCount(); ++row) {
      if (page.model()->row(row).OldName == oldName) {
        page.grid()->selectRow(row);
        return row;
      }
    }
    return -1;
  }
  std::vector<std::string> OldNames(const MassRenamePage& page) {
    std::vector<std::string> names;
    for (int row = 0; row < page.model()->rowCount(); ++row)
      names.push_back(page.model()->row(row).OldName);
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Cell(const MassRenamePage& page, int row, int column) {
    return page.model()->index(row, column).data().toString().toStdString();
  }
};

TEST_F(MassRenamePageTest, ListEditRemoveAndRename) {
  std::string folder;
  for (const char* name : {"a.w3g", "b.w3g", "c.w3g"})
    folder = WriteSample(name);
  dir_.Write("replays/bad.w3g", kNotAReplay);
  dir_.Write("replays/notes.txt", kNotAReplay);
  fs::create_directory(folder + "/sub.w3g");
  ASSERT_TRUE(QuickOpen(main_, folder + "/a.w3g"));

  MassRenamePage page(main_);
  QSignalSpy listed(&page, &MassRenamePage::listed);
  QSignalSpy renamed(&page, &MassRenamePage::renamed);
  EXPECT_EQ(page.listButton()->text().toStdString(), "Список");
  EXPECT_EQ(page.stopButton()->text().toStdString(), "Стоп");
  EXPECT_EQ(page.renameButton()->text().toStdString(), "Переименовать");
  EXPECT_FALSE(page.renameButton()->isEnabled());
  EXPECT_FALSE(page.stopButton()->isEnabled());
  EXPECT_EQ(page.model()->headerData(0, Qt::Horizontal).toString().toStdString(), "исходное имя");
  EXPECT_EQ(page.model()->headerData(1, Qt::Horizontal).toString().toStdString(), "новое имя");
  EXPECT_EQ(Captions(*page.gridMenu()),
            (std::vector<std::string>{"Удалить из списка", "Изменить имя"}));

  page.setFolder(folder + "/");
  EXPECT_EQ(page.folderLabel()->text().toStdString(), folder + "/");
  page.listButton()->click();
  EXPECT_EQ(listed.count(), 1);
  // The main context's result is given back before the listing.
  EXPECT_FALSE(main_.IsParsed);
  EXPECT_EQ(page.folderLabel()->text().toStdString(), folder + "/");
  EXPECT_TRUE(page.renameButton()->isEnabled());
  EXPECT_EQ(OldNames(page), (std::vector<std::string>{"a.w3g", "b.w3g", "c.w3g"}));
  for (int row = 0; row < 3; ++row)
    EXPECT_EQ(Cell(page, row, 1), kSampleName);
  // The replay that does not inflate is told once and left out.
  EXPECT_EQ(prompter_.Texts(), (std::vector<std::string>{kUnreadable}));

  // "Удалить из списка" on b.
  ASSERT_GE(SelectRow(page, "b.w3g"), 0);
  emit page.grid()->customContextMenuRequested(QPoint(4, 4));
  EXPECT_TRUE(page.removeAction()->isEnabled());
  page.gridMenu()->hide();
  page.removeAction()->trigger();
  EXPECT_EQ(OldNames(page), (std::vector<std::string>{"a.w3g", "c.w3g"}));

  // "Изменить имя" on c: the editor holds the proposed name; "Принять" writes it back.
  const int c = SelectRow(page, "c.w3g");
  ASSERT_GE(c, 0);
  page.editAction()->trigger();
  EXPECT_FALSE(page.nameEditor()->isHidden());
  EXPECT_EQ(page.nameField()->text().toStdString(), kSampleName);
  EXPECT_EQ(page.nameAcceptButton()->text().toStdString(), "Принять");
  EXPECT_EQ(page.nameCancelButton()->text().toStdString(), "Отмена");
  page.nameField()->clear();
  QTest::keyClicks(page.nameField(), "mine.w3g");
  page.nameAcceptButton()->click();
  EXPECT_TRUE(page.nameEditor()->isHidden());
  EXPECT_EQ(Cell(page, c, 1), "mine.w3g");

  // Escape and "Отмена" leave the name alone.
  const int a = SelectRow(page, "a.w3g");
  page.editAction()->trigger();
  QTest::keyClicks(page.nameField(), "junk");
  QTest::keyClick(page.nameField(), Qt::Key_Escape);
  EXPECT_TRUE(page.nameEditor()->isHidden());
  page.editAction()->trigger();
  QTest::keyClicks(page.nameField(), "junk");
  page.nameCancelButton()->click();
  EXPECT_TRUE(page.nameEditor()->isHidden());
  EXPECT_EQ(Cell(page, a, 1), kSampleName);

  page.renameButton()->click();
  EXPECT_EQ(renamed.count(), 1);
  EXPECT_EQ(page.model()->rowCount(), 0);
  EXPECT_FALSE(page.renameButton()->isEnabled());
  const Bytes sample = testsupport::SampleReplay();
  EXPECT_EQ(FilesOf(folder), (std::map<std::string, Bytes>{{kSampleName, sample},
                                                           {"mine.w3g", sample},
                                                           {"b.w3g", sample},
                                                           {"bad.w3g", kNotAReplay},
                                                           {"notes.txt", kNotAReplay}}));
  EXPECT_TRUE(fs::is_directory(folder + "/sub.w3g"));
}

// "Переименовать" says what it left where it was: the user reads and copies the reasons.
TEST_F(MassRenamePageTest, WhatTheRenameLeavesIsTold) {
  std::string folder;
  for (const char* name : {"a.w3g", "b.w3g"})
    folder = WriteSample(name);
  MassRenamePage page(main_);
  page.setFolder(folder);
  page.list();
  ASSERT_EQ(page.model()->rowCount(), 2);
  page.model()->setNewName(1, "no suffix");
  prompter_.asked.clear();
  page.rename();
  ASSERT_EQ(prompter_.asked.size(), 1u);
  EXPECT_EQ(prompter_.asked[0].text, "Переименовано: 1. Оставлены на месте: 1. Причины ниже.");
  EXPECT_EQ(prompter_.asked[0].details,
            "b.w3g: имя «no suffix» не подходит: оно не оканчивается на .w3g");
  EXPECT_TRUE(fs::exists(folder + "/b.w3g"));
}

// A template with an unclosed "{" lists nothing and says why.
TEST_F(MassRenamePageTest, ATemplateWithAnUnclosedBraceIsTold) {
  const std::string folder = WriteSample("a.w3g");
  main_.Property->Quorvel_Template = "x{Map";
  MassRenamePage page(main_);
  page.setFolder(folder);
  page.list();
  EXPECT_EQ(page.model()->rowCount(), 0);
  EXPECT_FALSE(page.renameButton()->isEnabled());
  EXPECT_EQ(prompter_.Texts(),
            std::vector<std::string>{"В шаблоне имени есть незакрытая «{»: x{Map"});
}

TEST_F(MassRenamePageTest, ReplaysOfOneNameAreNumberedAndNoneIsReplaced) {
  std::string folder;
  for (const char* name : {"a.w3g", "b.w3g", "c.w3g"})
    folder = WriteSample(name);
  // A file that already has the name the template gives.
  const Bytes taken = {'t', 'a', 'k', 'e', 'n'};
  dir_.Write(std::string("replays/") + kSampleName, taken);
  MassRenamePage page(main_);
  page.setFolder(folder);
  page.list();
  ASSERT_EQ(page.model()->rowCount(), 3);
  // The listed folder is renamed, even when the file list has moved on meanwhile.
  page.setFolder(Folder("elsewhere"));
  page.rename();
  const std::string stem = "[05.03.2026]Alder (Hum)-vs-Brisk (Orc)_(2)EchoIsles[1.26]";
  const Bytes sample = testsupport::SampleReplay();
  EXPECT_EQ(FilesOf(folder), (std::map<std::string, Bytes>{{kSampleName, taken},
                                                           {stem + "1.w3g", sample},
                                                           {stem + "2.w3g", sample},
                                                           {stem + "3.w3g", sample}}));
  EXPECT_EQ(page.folderLabel()->text().toStdString(), Folder("elsewhere"));
}

TEST_F(MassRenamePageTest, AFileWhoseNameIsNoTextIsListedAndRenamed) {
  const std::string folder = WriteSample(kByteName);
  MassRenamePage page(main_);
  page.setFolder(folder);
  page.list();
  ASSERT_EQ(SelectRow(page, kByteName), 0);
  // Its name in the grid is what can be shown of it.
  EXPECT_EQ(Cell(page, 0, 0), "\xEF\xBF\xBD\xEF\xBF\xBD.w3g");
  page.rename();
  EXPECT_EQ(FilesOf(folder),
            (std::map<std::string, Bytes>{{kSampleName, testsupport::SampleReplay()}}));
}

TEST_F(MassRenamePageTest, StopEndsAListingAndTheWindowRunsMeanwhile) {
  std::string folder;
  for (int i = 0; i < 20; ++i)
    folder = WriteSample(std::to_string(i) + ".w3g");
  MassRenamePage page(main_);
  page.setFolder(folder);
  QSignalSpy listed(&page, &MassRenamePage::listed);

  // Runs as soon as the listing lets the window handle its events: after the first replay.
  std::string label;
  bool listEnabled = true;
  bool stopEnabled = false;
  bool renameEnabled = true;
  int rows = -1;
  QTimer::singleShot(0, &page, [&] {
    label = page.folderLabel()->text().toStdString();
    listEnabled = page.listButton()->isEnabled();
    stopEnabled = page.stopButton()->isEnabled();
    renameEnabled = page.renameButton()->isEnabled();
    rows = page.model()->rowCount();
    // A second "Список" while one runs does nothing.
    page.list();
    page.stopButton()->click();
  });
  page.listButton()->click();

  EXPECT_EQ(label, "поиск..|");
  EXPECT_FALSE(listEnabled);
  EXPECT_TRUE(stopEnabled);
  EXPECT_FALSE(renameEnabled);
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(listed.count(), 1);
  // What was listed until the stop stays and can be renamed.
  EXPECT_EQ(page.model()->rowCount(), 1);
  EXPECT_EQ(page.folderLabel()->text().toStdString(), folder);
  EXPECT_TRUE(page.listButton()->isEnabled());
  EXPECT_FALSE(page.stopButton()->isEnabled());
  EXPECT_TRUE(page.renameButton()->isEnabled());

  // A listing that is not stopped takes every replay, the spinner turning after each. (A
  // queued call runs once each time the listing lets the window handle its events.)
  std::vector<std::string> labels;
  std::function<void()> watch = [&] {
    if (!page.isListing()) return;
    labels.push_back(page.folderLabel()->text().toStdString());
    QTimer::singleShot(0, &page, watch);
  };
  QTimer::singleShot(0, &page, watch);
  page.list();
  EXPECT_EQ(page.model()->rowCount(), 20);
  ASSERT_EQ(labels.size(), 20u);
  EXPECT_EQ(
      std::vector<std::string>(labels.begin(), labels.begin() + 5),
      (std::vector<std::string>{"поиск..|", "поиск../", "поиск..-", "поиск..\\", "поиск..|"}));
}

// ----- the folder sort menu -----

TEST_F(RenameWidgetsTest, TheFolderSortMenuSortsTheCurrentFolder) {
  const std::string folder = WriteSample("a.w3g");
  WriteSample("b.w3g");
  WriteGame("replays/trio.w3g", GameOf({{"X", 0}, {"Y", 1}, {"Z", 2}}));
  dir_.Write("replays/bad.w3g", kNotAReplay);
  // A file of the same name in the subfolder: b stays where it is.
  const Bytes taken = {'t', 'a', 'k', 'e', 'n'};
  Folder("replays/NumPlayers 2");
  dir_.Write("replays/NumPlayers 2/b.w3g", taken);
  const Bytes trio = ReadFile(folder + "/trio.w3g");

  std::string current;
  FolderSortMenu menu(main_, [&] { return current; });
  QSignalSpy sorted(&menu, &FolderSortMenu::folderSorted);
  EXPECT_EQ(Captions(menu), (std::vector<std::string>{
                                "По дате файла", "По расе 1 игрока", "По числу игроков", "По расам",
                                "По автору карты", "По имени карты", "По версии WarCraft"}));
  QToolButton* button = menu.createButton(nullptr);
  EXPECT_EQ(button->toolTip().toStdString(), "Сортировать все реплеи в папке");
  EXPECT_EQ(button->menu(), &menu);
  EXPECT_EQ(button->popupMode(), QToolButton::InstantPopup);
  delete button;

  // No current folder: nothing to sort.
  ActionOf(menu, "По числу игроков")->trigger();
  EXPECT_EQ(sorted.count(), 0);

  current = folder + "/";
  ActionOf(menu, "По числу игроков")->trigger();
  EXPECT_EQ(sorted.count(), 1);
  const Bytes sample = testsupport::SampleReplay();
  EXPECT_EQ(FilesOf(folder),
            (std::map<std::string, Bytes>{{"b.w3g", sample}, {"bad.w3g", kNotAReplay}}));
  EXPECT_EQ(FilesOf(folder + "/NumPlayers 2"),
            (std::map<std::string, Bytes>{{"a.w3g", sample}, {"b.w3g", taken}}));
  EXPECT_EQ(FilesOf(folder + "/NumPlayers 3"), (std::map<std::string, Bytes>{{"trio.w3g", trio}}));
  // One message after the sort names what stayed and why.
  ASSERT_EQ(prompter_.asked.size(), 1u);
  EXPECT_EQ(prompter_.asked[0].text, "Перемещено: 2. Оставлены на месте: 2. Причины ниже.");
  std::vector<std::string> lines = {
      "b.w3g: в папке «" + folder + "/NumPlayers 2» уже есть файл с этим именем",
      std::string("bad.w3g: ") + kUnreadable};
  std::string details = prompter_.asked[0].details;
  // The folder lists its files in its own order.
  if (details.rfind("bad.w3g", 0) == 0) std::swap(lines[0], lines[1]);
  EXPECT_EQ(details, lines[0] + "\n" + lines[1]);
  EXPECT_EQ(menu.lastSort().size(), 4u);

  // Another criterion on what is left.
  ActionOf(menu, "По имени карты")->trigger();
  EXPECT_EQ(sorted.count(), 2);
  EXPECT_EQ(FilesOf(folder + "/Maps_FrozenThrone_(2)EchoIsles.w3x"),
            (std::map<std::string, Bytes>{{"b.w3g", sample}}));
}

}  // namespace
