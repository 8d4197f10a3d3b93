// The options dialog on the offscreen platform: every control against its key of a real
// configuration file, the default action, the skin list, the curves of the graph, the drawn
// style lists, the collection page on a real database and the file association.
#include "options/option_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "collection/collection_import_widget.h"
#include "curve_pen.h"
#include "options/collection_page.h"
#include "options/folder_field.h"
#include "options/general_page.h"
#include "options/line_style_combo_box.h"
#include "options/line_style_delegate.h"
#include "options/rename_page.h"
#include "options/tools_page.h"
#include "options/view_page.h"
#include "rename/token_menu.h"
#include "services/collection/replay_library.h"
#include "services/colour_chooser.h"
#include "services/folder_chooser.h"
#include "services/program_starter.h"
#include "services/replay_context.h"
#include "settings/configuration.h"
#include "skin.h"
#include "support/collection_fixture.h"
#include "support/offscreen_application.h"
#include "support/recording_prompter.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

using testsupport::AnsweringFolderChooser;

using testsupport::RecordingStarter;

using testsupport::ReadText;
using testsupport::RecordingPrompter;
using testsupport::ScopedEnv;
using testsupport::TempDir;
using P = QUORVEL_PROPERTY;

// Parent folders are made first, since skin files go into program/Skin, which the fixture does not
// create. Binary mode keeps the bytes, and the temporary stream is closed at the end of the
// statement.
void WriteText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Records each question as its caption and current colour and returns the preset answer; an empty
// answer stands for a cancelled question.
class AnsweringColourChooser : public ColourChooser {
 public:
  std::optional<uint32_t> ChooseColour(const std::string& caption, uint32_t current) override {
    asked.push_back({caption, current});
    return answer;
  }
  std::optional<uint32_t> answer;
  std::vector<std::pair<std::string, uint32_t>> asked;
};

// The twelve curves as the graph keeps them.
struct FakeGraph {
  // Each curve is set in the fixture's constructor.
  CurveSettings curves{};
  // Counts setCurve calls, that is, every change made to a single curve.
  int stores = 0;
  // Counts redrawGraph calls; a save asks for exactly one.
  int redraws = 0;
};

class OptionsDialogTest : public ::testing::Test {
 protected:
  // Widgets need a QApplication; it is started once for the whole suite, on the offscreen
  // platform.
  static void SetUpTestSuite() { testsupport::StartOffscreenApplication(); }

  OptionsDialogTest() {
    std::filesystem::create_directories(dir_.File("program"));
    std::filesystem::create_directories(dir_.File("game/replay"));
    // The record is read through ReadConfiguration after the environment members have been set, so
    // it comes from the temporary program folder.
    main_.Property = std::make_shared<P>();
    ReadConfiguration(*main_.Property);
    main_.Prompts = &prompter_;
    for (int k = 0; k < kCurveCount; ++k) {
      // Each curve gets its own colour, from 0x010101 for curve 0 to 0x0C0C0C for curve 11, so a
      // test can tell a kept colour from a copied one. All curves start at width 1, solid.
      graph_.curves[k] = {static_cast<uint32_t>(0x010101 * (k + 1)), 1, CurveStyle::Solid};
    }
  }

  // The dialog over the main context; `library` is the open collection, if any.
  std::unique_ptr<TForm2> MakeDialog(CReplayLibrary* library = nullptr) {
    OptionsCallbacks callbacks;
    // The callbacks read and write graph_ as the graph would. setCurve uses at(), so an
    // out-of-range curve index throws instead of writing past the array.
    callbacks.graph.curves = [this] { return graph_.curves; };
    callbacks.graph.setCurve = [this](int curve, const CurveSetting& setting) {
      graph_.curves.at(static_cast<size_t>(curve)) = setting;
      ++graph_.stores;
    };
    callbacks.redrawGraph = [this] { ++graph_.redraws; };
    // Exit codes are recorded instead of ending the test process.
    callbacks.exitProgram = [this](int code) { exits_.push_back(code); };
    // The program path given here is the one the file association writes into its Exec line.
    return std::make_unique<TForm2>(OptionsServices{main_, prompter_, folders_, colours_, starter_,
                                                    library, "/opt/Quorvel/quorvel"},
                                    std::move(callbacks));
  }

  P& Property() { return *main_.Property; }
  // Where the configuration is written, given QUORVEL_PROGRAM_DIR below.
  std::string Ini() const { return dir_.File("program/Quorvel.ini"); }

  TempDir dir_;
  // These members come after dir_ and before main_, so the folder exists when they are built and
  // the variables are set before the constructor body reads the configuration.
  ScopedEnv program_{"QUORVEL_PROGRAM_DIR", dir_.File("program").c_str()};
  ScopedEnv registry_{"QUORVEL_REGISTRY", dir_.File("registry.ini").c_str()};
  // WINEPREFIX names a folder the test never creates.
  ScopedEnv wine_{"WINEPREFIX", dir_.File("no-wine").c_str()};
  RecordingPrompter prompter_;
  AnsweringFolderChooser folders_;
  AnsweringColourChooser colours_;
  RecordingStarter starter_;
  // Tests change Property() before MakeDialog or openOnPage, so the dialog shows those values when
  // it opens.
  TQuorvel_Is_Here main_;
  FakeGraph graph_;
  std::vector<int> exits_;
};

// One key and the control that edits it, each read and set as text.
struct Binding {
  // The configuration key, used as the message of each failed check.
  const char* key;
  std::function<std::string(const P&)> record;
  std::function<void(P&, const std::string&)> setRecord;
  std::function<std::string(TForm2&)> control;
  std::function<void(TForm2&, const std::string&)> setControl;
  // a is put into the record before opening and must show in the control. b is then typed into the
  // control and must reach the record and the file after a save.
  std::string a;
  std::string b;
};

// The record side reads and writes the string member through the member pointer, and the control
// side is the line edit's text.
Binding Text(const char* key, std::string P::*field, std::function<QLineEdit*(TForm2&)> edit,
             std::string a, std::string b) {
  return {key,
          [field](const P& p) { return p.*field; },
          [field](P& p, const std::string& v) { p.*field = v; },
          [edit](TForm2& f) { return edit(f)->text().toStdString(); },
          [edit](TForm2& f, const std::string& v) { edit(f)->setText(QString::fromStdString(v)); },
          std::move(a),
          std::move(b)};
}

// A folder field is bound through its inner line edit, so a folder is read and written as plain
// text.
Binding Folder(const char* key, std::string P::*field, std::function<FolderField*(TForm2&)> edit,
               std::string a, std::string b) {
  return Text(
      key, field, [edit](TForm2& f) { return edit(f)->edit(); }, std::move(a), std::move(b));
}

// Flags travel as "1" or "0", and b is always the opposite of a, so every flag is flipped by the
// round trip.
Binding Flag(const char* key, bool P::*field, std::function<QCheckBox*(TForm2&)> box, bool a) {
  return {key,
          [field](const P& p) { return std::string(p.*field ? "1" : "0"); },
          [field](P& p, const std::string& v) { p.*field = v == "1"; },
          [box](TForm2& f) { return std::string(box(f)->isChecked() ? "1" : "0"); },
          [box](TForm2& f, const std::string& v) { box(f)->setChecked(v == "1"); },
          a ? "1" : "0",
          a ? "0" : "1"};
}

// The record holds the list's index itself, so a value of 9 means the tenth item.
Binding Item(const char* key, int32_t P::*field, std::function<QComboBox*(TForm2&)> list, int32_t a,
             int32_t b) {
  return {key,
          [field](const P& p) { return std::to_string(p.*field); },
          [field](P& p, const std::string& v) { p.*field = std::stoi(v); },
          [list](TForm2& f) { return std::to_string(list(f)->currentIndex()); },
          [list](TForm2& f, const std::string& v) { list(f)->setCurrentIndex(std::stoi(v)); },
          std::to_string(a),
          std::to_string(b)};
}

// One binding for each key that has a control; the round-trip test checks that there are 27.
// Folder values are paths inside dir, so they are real paths.
std::vector<Binding> Bindings(const TempDir& dir) {
  using F = TForm2;
  return {
      Folder(
          "ReplaysFolder", &P::ReplaysFolder, [](F& f) { return f.generalPage()->replaysFolder(); },
          dir.File("replays a"), dir.File("replays b")),
      Folder(
          "Sort_Directory", &P::Sort_Directory, [](F& f) { return f.generalPage()->sortFolder(); },
          dir.File("sort a"), dir.File("sort b")),
      Folder(
          "My_Folder", &P::My_Folder, [](F& f) { return f.generalPage()->myFolder(); },
          dir.File("мои a"), dir.File("мои")),
      Flag(
          "AutoSaveMode", &P::AutoSaveMode, [](F& f) { return f.generalPage()->autoSaveMode(); },
          true),
      Flag(
          "QMode", &P::QMode, [](F& f) { return f.generalPage()->quickView(); }, false),
      Flag(
          "parser_log", &P::parser_log, [](F& f) { return f.generalPage()->log(); }, true),
      Flag(
          "OnlyInsideMpqMode", &P::OnlyInsideMpqMode,
          [](F& f) { return f.generalPage()->onlyInsideMpq(); }, false),
      Flag(
          "DoubleClickMod", &P::DoubleClickMod, [](F& f) { return f.generalPage()->singleClick(); },
          true),
      {"SkinName", [](const P& p) { return p.SkinName; },
       [](P& p, const std::string& v) { p.SkinName = v; },
       [](F& f) { return f.viewPage()->currentSkin(); },
       [](F& f, const std::string& v) {
         // An unknown skin name gives index -1 from findText, which leaves the list with no
         // selection.
         QComboBox* list = f.viewPage()->skinList();
         list->setCurrentIndex(list->findText(QString::fromStdString(v)));
       },
       "Blue", "GrayPlastic"},
      Flag(
          "Load_Skin", &P::Load_Skin, [](F& f) { return f.viewPage()->useSkin(); }, false),
      Flag(
          "ShowHintInFileChooser", &P::ShowHintInFileChooser,
          [](F& f) { return f.viewPage()->showHints(); }, true),
      {"Language", [](const P& p) { return p.Language; },
       [](P& p, const std::string& v) { p.Language = v; },
       [](F& f) { return f.viewPage()->languageList()->currentData().toString().toStdString(); },
       [](F& f, const std::string& v) {
         // Languages are matched on the item's data (the code), not on its shown text.
         QComboBox* list = f.viewPage()->languageList();
         list->setCurrentIndex(list->findData(QString::fromStdString(v)));
       },
       "ru", "en"},
      Flag(
          "Quorvel_w3gCleaner", &P::Quorvel_w3gCleaner,
          [](F& f) { return f.toolsPage()->cleanerActive(); }, true),
      {"Quorvel_DeleteDays", [](const P& p) { return std::to_string(p.Quorvel_DeleteDays); },
       [](P& p, const std::string& v) { p.Quorvel_DeleteDays = std::stoi(v); },
       [](F& f) { return f.toolsPage()->daysField()->text().toStdString(); },
       [](F& f, const std::string& v) {
         // The days field is plain text, so "4" is typed as is and read back as an integer at
         // save.
         f.toolsPage()->daysField()->setText(QString::fromStdString(v));
       },
       "30", "4"},
      Item(
          "w3gCleanerTypesort", &P::w3gCleanerTypesort,
          [](F& f) { return f.toolsPage()->cleanerAction(); }, 9, 2),
      Flag(
          "Quorvel_KOP3UHA", &P::Quorvel_KOP3UHA, [](F& f) { return f.toolsPage()->recycle(); },
          false),
      Flag(
          "AutoSave", &P::AutoSave, [](F& f) { return f.toolsPage()->autoSaveActive(); }, true),
      Item(
          "Quorvel_TypeSort", &P::Quorvel_TypeSort,
          [](F& f) { return f.toolsPage()->autoSaveSort(); }, 0, 8),
      Text(
          "Quorvel_Template", &P::Quorvel_Template,
          [](F& f) { return f.renamePage()->templateField(); }, "{Map} на {Date}", "[{Players}]"),
      Text(
          "Quorvel_TagPlayersTeamR", &P::Quorvel_TagPlayersTeamR,
          [](F& f) { return f.renamePage()->alliesField(); }, " + ", " и "),
      Text(
          "Quorvel_TagPlayersVersus", &P::Quorvel_TagPlayersVersus,
          [](F& f) { return f.renamePage()->opponentsField(); }, " против ", "_x_"),
      {"Quorvel_TagPlayersName",
       [](const P& p) { return std::to_string(p.Quorvel_TagPlayersName); },
       [](P& p, const std::string& v) { p.Quorvel_TagPlayersName = std::stoi(v); },
       [](F& f) {
         // Item 0, 1 or 2 is stored as 0, 6 or 12. at() throws on -1, when nothing is selected.
         return std::to_string(std::array{0, 6, 12}.at(
             static_cast<size_t>(f.renamePage()->raceLabel()->currentIndex())));
       },
       [](F& f, const std::string& v) {
         // The stored value is turned back into an item by dividing by 6: "12" selects item 2 and
         // "0" item 0.
         f.renamePage()->raceLabel()->setCurrentIndex(std::stoi(v) / 6);
       },
       "12", "0"},
      {"CurrentLineWidth", [](const P& p) { return std::to_string(p.CurrentLineWidth); },
       [](P& p, const std::string& v) { p.CurrentLineWidth = std::stoi(v); },
       [](F& f) { return std::to_string(f.graphPage()->baseWidth()->value()); },
       [](F& f, const std::string& v) { f.graphPage()->baseWidth()->setValue(std::stoi(v)); }, "3",
       "10"},
      Item(
          "CurrentLineStyle", &P::CurrentLineStyle,
          [](F& f) { return static_cast<QComboBox*>(f.graphPage()->baseStyle()); }, 4, 5),
      Text(
          "Collection_Folder", &P::Collection_Folder,
          [](F& f) { return f.collectionPage()->importWidget()->folderField(); }, dir.File("col a"),
          dir.File("col b")),
      Flag(
          "UseCollection", &P::UseCollection,
          [](F& f) { return f.collectionPage()->useCollection(); }, false),
      Flag(
          "AutoAddInCollection", &P::AutoAddInCollection,
          [](F& f) { return f.collectionPage()->autoAdd(); }, true),
  };
}

TEST_F(OptionsDialogTest, EveryControlShowsItsKeyAndSavesItBack) {
  // Both skins must exist as files, or neither name would be in the skin list.
  WriteText(dir_.File("program/Skin/Blue.qss"), "QWidget { color: blue; }");
  WriteText(dir_.File("program/Skin/GrayPlastic.qss"), "QWidget { color: gray; }");
  for (const char* folder : {"replays a", "replays b", "sort a", "sort b"}) {
    std::filesystem::create_directories(dir_.File(folder));
  }
  const std::vector<Binding> bindings = Bindings(dir_);
  // Counting the bindings guards against one being dropped from the list without notice.
  ASSERT_EQ(bindings.size(), 27u);
  for (const Binding& binding : bindings)
    binding.setRecord(Property(), binding.a);
  // These keys have no control. They get non-default values to show that a save writes them as the
  // record holds them.
  Property().parser_output = true;
  Property().ShowWarningDialog = false;
  Property().Last_Directory = dir_.File("last");

  auto dialog = MakeDialog();
  dialog->openOnPage(TForm2::General);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
  EXPECT_EQ(dialog->windowTitle().toStdString(), "Настройки");
  // Each control must show its a before b is typed into it.
  for (const Binding& binding : bindings) {
    EXPECT_EQ(binding.control(*dialog), binding.a) << binding.key;
    binding.setControl(*dialog, binding.b);
  }
  // Nothing reached the record before the save.
  for (const Binding& binding : bindings) {
    EXPECT_EQ(binding.record(Property()), binding.a) << binding.key;
  }
  // Changing the controls has written no configuration file yet.
  EXPECT_FALSE(std::filesystem::exists(Ini()));

  // The save button stores every control, hides the dialog, redraws the graph once and writes the
  // file.
  dialog->saveButton()->click();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(graph_.redraws, 1);
  P written;
  // A fresh record read from disk shows that b reached the file and not only the record in memory.
  ReadConfiguration(written);
  for (const Binding& binding : bindings) {
    EXPECT_EQ(binding.record(Property()), binding.b) << binding.key;
    EXPECT_EQ(binding.record(written), binding.b) << binding.key;
  }
  // The keys without a control are written as the record holds them.
  EXPECT_TRUE(written.parser_output);
  EXPECT_FALSE(written.ShowWarningDialog);
  EXPECT_EQ(written.Last_Directory, dir_.File("last"));
  EXPECT_TRUE(prompter_.asked.empty());
}

// "Моя папка" unset ("NULL" in the file, as older files have it) shows empty and stays unset.
TEST_F(OptionsDialogTest, AnUnsetFolderShowsEmptyAndStaysUnset) {
  Property().My_Folder = "NULL";
  auto dialog = MakeDialog();
  dialog->openOnPage(TForm2::General);
  // The literal "NULL" must not appear as a folder name in the field.
  EXPECT_EQ(dialog->generalPage()->myFolder()->edit()->text().toStdString(), "");
  dialog->saveButton()->click();
  // Saving the empty field writes "NULL" back, in the record and in the file, and not an empty
  // value.
  EXPECT_EQ(Property().My_Folder, "NULL");
  EXPECT_NE(ReadText(Ini()).find("\nMy_Folder=NULL\n"), std::string::npos) << ReadText(Ini());
}

TEST_F(OptionsDialogTest, TheLanguageListReadsInBothLanguagesAndKeepsAnUnknownValue) {
  Property().Language = "fr";
  auto dialog = MakeDialog();
  dialog->openOnPage(TForm2::View);
  QComboBox* list = dialog->viewPage()->languageList();
  std::vector<std::string> items;
  for (int i = 0; i < list->count(); ++i)
    items.push_back(list->itemText(i).toStdString());
  EXPECT_EQ(items,
            (std::vector<std::string>{"Как в системе / As the system", "Русский", "English"}));
  // "fr" matches no item's data, so nothing is selected, yet the save keeps "fr" instead of
  // clearing it.
  EXPECT_EQ(list->currentIndex(), -1);
  dialog->saveButton()->click();
  P written;
  ReadConfiguration(written);
  EXPECT_EQ(written.Language, "fr");
}

TEST_F(OptionsDialogTest, TheDaysAreCutTowardZero) {
  auto dialog = MakeDialog();
  struct Case {
    const char* text;
    int32_t saved;
  };
  // 10 stands for "unchanged": a field without a number keeps the record's value.
  const Case cases[] = {{"7.9", 7}, {"7,9", 7}, {"0.99", 0}, {"12", 12}, {"", 10}, {"abc", 10}};
  for (const Case& c : cases) {
    // The record is reset before each case, so a kept value always reads 10.
    Property().Quorvel_DeleteDays = 10;
    dialog->openOnPage(TForm2::Tools);
    dialog->toolsPage()->daysField()->setText(QString::fromLatin1(c.text));
    // save() stores the controls without going through the button.
    dialog->save();
    EXPECT_EQ(Property().Quorvel_DeleteDays, c.saved) << c.text;
  }
  // The field takes a typed fraction with a point or a comma, and nothing but a number.
  Property().Quorvel_w3gCleaner = true;
  dialog->openOnPage(TForm2::Tools);
  QLineEdit* days = dialog->toolsPage()->daysField();
  for (const char* typed : {"7.9", "7,9"}) {
    days->clear();
    // keyClicks goes through the field's validator key by key, as typing would.
    QTest::keyClicks(days, typed);
    EXPECT_EQ(days->text().toStdString(), typed);
  }
  days->clear();
  QTest::keyClicks(days, "-3x5");
  // The minus sign and the letter are refused, so "-3x5" becomes "35".
  EXPECT_EQ(days->text().toStdString(), "35");
}

TEST_F(OptionsDialogTest, TheRaceLabelStoresZeroSixOrTwelve) {
  auto dialog = MakeDialog();
  QComboBox* label = dialog->renamePage()->raceLabel();
  const int32_t stored[] = {0, 6, 12};
  for (int item = 0; item < 3; ++item) {
    dialog->openOnPage(TForm2::Rename);
    label->setCurrentIndex(item);
    // The list is set directly, and each save stores 0, 6 or 12 for items 0, 1 and 2.
    dialog->save();
    EXPECT_EQ(Property().Quorvel_TagPlayersName, stored[item]);
  }
  EXPECT_EQ(label->itemText(1).toStdString(), "3 буквы (Hum)");
  // Another value leaves the selection as it was (item 2, from the last save)...
  Property().Quorvel_TagPlayersName = 100;
  dialog->openOnPage(TForm2::Rename);
  // 100 matches no item, so opening leaves item 2 from the last save selected.
  EXPECT_EQ(label->currentIndex(), 2);
  // ...and no selection leaves the value as it is.
  label->setCurrentIndex(-1);
  // With no item selected, the save leaves 100 in the record.
  dialog->save();
  EXPECT_EQ(Property().Quorvel_TagPlayersName, 100);
}

// A stored value of none of the items (100: no label) survives a save of the dialog whose list
// was never touched, from its very first opening.
TEST_F(OptionsDialogTest, ARaceLabelOfNoItemIsKeptByASave) {
  // 3 is no item either. Dividing by 6 would give item 0, but opening selects nothing, so the
  // value is matched exactly and kept.
  for (const int32_t value : {100, 3}) {
    Property().Quorvel_TagPlayersName = value;
    auto dialog = MakeDialog();
    dialog->openOnPage(TForm2::Rename);
    // A value of no item gives no selection even on the first opening, before the list was ever
    // set.
    EXPECT_EQ(dialog->renamePage()->raceLabel()->currentIndex(), -1) << value;
    dialog->save();
    EXPECT_EQ(Property().Quorvel_TagPlayersName, value);
  }
}

TEST_F(OptionsDialogTest, CleanerAndAutosaveControlsFollowTheirActiveBoxes) {
  Property().Quorvel_w3gCleaner = false;
  Property().AutoSave = true;
  auto dialog = MakeDialog();
  dialog->openOnPage(TForm2::Tools);
  ToolsPage* tools = dialog->toolsPage();
  // The three cleaner controls, which are enabled only while the cleaner box is ticked.
  const auto cleanerEnabled = [&] {
    return std::array{tools->daysField()->isEnabled(), tools->cleanerAction()->isEnabled(),
                      tools->recycle()->isEnabled()};
  };
  const std::array<bool, 3> off{false, false, false};
  const std::array<bool, 3> on{true, true, true};
  EXPECT_EQ(cleanerEnabled(), off);
  // The sort list for autosaves is enabled while AutoSave is on, the opposite of the cleaner
  // controls.
  EXPECT_TRUE(tools->autoSaveSort()->isEnabled());
  // A click on either box enables or disables its controls at once, without a save.
  tools->cleanerActive()->click();
  tools->autoSaveActive()->click();
  EXPECT_EQ(cleanerEnabled(), on);
  EXPECT_FALSE(tools->autoSaveSort()->isEnabled());
  // A reload sets them from the record again.
  dialog->reloadButton()->click();
  EXPECT_EQ(cleanerEnabled(), off);
  EXPECT_TRUE(tools->autoSaveSort()->isEnabled());
}

TEST_F(OptionsDialogTest, CancelAndEscapeLeaveTheRecordAlone) {
  Property().Quorvel_Template = "{Map}";
  auto dialog = MakeDialog();
  // In this state the reload button is hidden within the dialog.
  EXPECT_FALSE(dialog->reloadButton()->isVisibleTo(dialog.get()));
  for (const bool escape : {false, true}) {
    dialog->openOnPage(TForm2::Rename);
    dialog->renamePage()->templateField()->setText("{Players}");
    if (escape) {
      QTest::keyClick(dialog.get(), Qt::Key_Escape);
    } else {
      dialog->cancelButton()->click();
    }
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Property().Quorvel_Template, "{Map}");
    // Reopening reads the record again, so the discarded edit is gone from the field.
    dialog->openOnPage(TForm2::Rename);
    EXPECT_EQ(dialog->renamePage()->templateField()->text().toStdString(), "{Map}");
    // Closed before the next pass of the loop opens the dialog again.
    dialog->cancel();
  }
  // Neither way of closing wrote the file or redrew the graph.
  EXPECT_FALSE(std::filesystem::exists(Ini()));
  EXPECT_EQ(graph_.redraws, 0);
}

TEST_F(OptionsDialogTest, TheDefaultActionAsksThenWritesTheDefaultsAndEndsTheProgram) {
  std::filesystem::create_directories(dir_.File("sorted"));
  Property().Quorvel_Template = "{Map}";
  Property().SkinName = "Blue";
  Property().Sort_Directory = dir_.File("sorted");
  Property().parser_output = true;
  Property().Last_Directory = dir_.File("last");
  auto dialog = MakeDialog();
  dialog->openOnPage(TForm2::General);

  // The first answer is Cancel, so nothing may change and the dialog stays open.
  prompter_.answers = {PromptAnswer::Cancel};
  dialog->defaultsButton()->click();
  ASSERT_EQ(prompter_.asked.size(), 1u);
  const PromptRequest& question = prompter_.asked[0];
  // A carriage return separates the two sentences of the question.
  EXPECT_EQ(question.text,
            "Вы уверены, что хотите установить все настройки в исходное состояние?\rПосле этой "
            "операции необходимо перезагрузить программу!");
  EXPECT_EQ(question.caption, "quorvel");
  EXPECT_EQ(question.buttons, PromptButtons::OkCancel);
  EXPECT_EQ(question.icon, PromptIcon::Question);
  // Cancel is the default answer, so pressing Enter keeps the settings.
  EXPECT_EQ(question.defaultAnswer, PromptAnswer::Cancel);
  EXPECT_EQ(Property().Quorvel_Template, "{Map}");
  EXPECT_FALSE(std::filesystem::exists(Ini()));
  EXPECT_TRUE(exits_.empty());
  EXPECT_TRUE(dialog->isVisible());

  prompter_.answers = {PromptAnswer::Ok};
  // Confirmed, the defaults are stored and the program is asked to end with code -1.
  dialog->defaultsButton()->click();
  EXPECT_EQ(exits_, std::vector<int>{-1});
  EXPECT_EQ(Property().Quorvel_Template, "[{Date}]{Players}_{Map}[{Version}]");
  EXPECT_EQ(Property().SkinName, "GrayPlastic");
  EXPECT_TRUE(Property().Quorvel_KOP3UHA);
  // parser_output and Last_Directory are kept through the reset; the file holds their old values.
  EXPECT_TRUE(Property().parser_output);
  EXPECT_EQ(dialog->renamePage()->templateField()->text().toStdString(),
            "[{Date}]{Players}_{Map}[{Version}]");
  const std::string ini = ReadText(Ini());
  EXPECT_NE(ini.find("Quorvel_Template=[{Date}]{Players}_{Map}[{Version}]\n"), std::string::npos);
  EXPECT_NE(ini.find("ReplaysFolder=AUTO\n"), std::string::npos);
  // The sort folder is written empty, and the replays folder as AUTO.
  EXPECT_NE(ini.find("Sort_Directory=\n"), std::string::npos);
  EXPECT_NE(ini.find("parser_output=1\n"), std::string::npos);
  EXPECT_NE(ini.find("Last_Directory=" + dir_.File("last") + "\n"), std::string::npos);
  // At the next start the sort folder is the replays folder.
  P next;
  ReadConfiguration(next);
  // An empty sort folder is read back as the replays folder.
  EXPECT_EQ(next.Sort_Directory, next.ReplaysFolder);
}

TEST_F(OptionsDialogTest, TheSkinListOffersTheSkinFilesAndAChoiceActsAtOnce) {
  WriteText(dir_.File("program/Skin/GrayPlastic.qss"), "QWidget { color: gray; }");
  WriteText(dir_.File("program/Skin/Blue.qss"), "QLabel { color: blue; }");
  // A text file and a folder named like a skin must both be left out of the list.
  WriteText(dir_.File("program/Skin/notes.txt"), "no skin");
  std::filesystem::create_directories(dir_.File("program/Skin/Folder.qss"));
  qApp->setStyleSheet(QString());
  auto dialog = MakeDialog();
  dialog->openOnPage(TForm2::View);
  // The View page sits at index 1 of the page widget.
  EXPECT_EQ(dialog->pages()->currentIndex(), 1);
  QComboBox* list = dialog->viewPage()->skinList();
  ASSERT_EQ(list->count(), 2);
  // Blue comes first although it was written second, so the list is in name order, not in the
  // order the files were made.
  EXPECT_EQ(list->itemText(0).toStdString(), "Blue");
  EXPECT_EQ(list->itemText(1).toStdString(), "GrayPlastic");
  // GrayPlastic is selected from the record read at start, before anything is chosen.
  EXPECT_EQ(list->currentText().toStdString(), "GrayPlastic");
  // Opening puts no skin on.
  EXPECT_EQ(qApp->styleSheet().toStdString(), "");

  list->setCurrentIndex(0);
  // setCurrentIndex does not emit activated. Emitting it stands for the user's choice, which puts
  // that skin file's text on the application at once.
  emit list->activated(0);
  EXPECT_EQ(qApp->styleSheet().toStdString(), "QLabel { color: blue; }");
  // The record keeps its skin until a save, and a cancel keeps the skin on.
  EXPECT_EQ(Property().SkinName, "GrayPlastic");
  dialog->cancel();
  EXPECT_EQ(qApp->styleSheet().toStdString(), "QLabel { color: blue; }");
  EXPECT_EQ(Property().SkinName, "GrayPlastic");
  // Cleared so that later tests start without a skin.
  qApp->setStyleSheet(QString());
}

TEST_F(OptionsDialogTest, TheBaseSettingsChangeAllTwelveCurvesAtOnce) {
  auto dialog = MakeDialog();
  const CurveSettings before = graph_.curves;
  dialog->openOnPage(TForm2::Graph);
  // Showing the saved values changes no curve.
  EXPECT_EQ(graph_.curves, before);
  EXPECT_EQ(graph_.stores, 0);

  // Index 1 is the dashed style.
  dialog->graphPage()->baseStyle()->setCurrentIndex(1);  // "Dash"
  EXPECT_EQ(dialog->graphPage()->baseStyle()->currentText().toStdString(), "Dash");
  // Each change of style or width acts at once on all twelve curves and keeps their colours.
  dialog->graphPage()->baseWidth()->setValue(4);
  for (int k = 0; k < kCurveCount; ++k) {
    EXPECT_EQ(graph_.curves[k].style, CurveStyle::Dash) << k;
    EXPECT_EQ(graph_.curves[k].width, 4) << k;
    EXPECT_EQ(graph_.curves[k].colour, before[k].colour) << k;
  }
  // The record keeps its base style until a save.
  EXPECT_EQ(Property().CurrentLineStyle, 0);
  dialog->cancel();
  // Cancelled, the curves keep what acted at once.
  EXPECT_EQ(graph_.curves[11].style, CurveStyle::Dash);
}

TEST_F(OptionsDialogTest, ThePlayerSettingsChangeTheChosenCurve) {
  auto dialog = MakeDialog();
  dialog->clearGraphPlayers();
  // addGraphPlayer ties a name to a curve index; Ann's curve is 7.
  dialog->addGraphPlayer("Bob", 3);
  dialog->addGraphPlayer("Ann", 7);
  graph_.curves[7] = {0x00FF00, 5, CurveStyle::DashDot};
  dialog->openOnPage(TForm2::Graph);
  GraphPage* page = dialog->graphPage();
  ASSERT_EQ(page->playerList()->count(), 2);

  page->playerList()->setCurrentIndex(1);
  // Activating the item chooses curve 7 and shows its width 5 and its DashDot style (index 3)
  // without storing anything.
  emit page->playerList()->activated(1);
  EXPECT_EQ(page->currentCurve(), 7);
  EXPECT_EQ(page->playerWidth()->value(), 5);
  EXPECT_EQ(page->playerStyle()->currentIndex(), 3);
  EXPECT_EQ(graph_.stores, 0);

  const CurveSettings before = graph_.curves;
  page->playerWidth()->setValue(2);
  page->playerStyle()->setCurrentIndex(5);
  // The chooser is asked with the colour label and curve 7's current colour, and the blue answer
  // is stored at once together with width 2 and style 5, SmallDots.
  colours_.answer = 0x0000FF;
  page->colourButton()->click();
  ASSERT_EQ(colours_.asked.size(), 1u);
  EXPECT_EQ(colours_.asked[0].first, "Цвет:");
  EXPECT_EQ(colours_.asked[0].second, 0x00FF00u);
  EXPECT_EQ(graph_.curves[7], (CurveSetting{0x0000FF, 2, CurveStyle::SmallDots}));
  // A cancelled colour question changes nothing.
  colours_.answer.reset();
  page->colourButton()->click();
  EXPECT_EQ(graph_.curves[7].colour, 0x0000FFu);
  for (int k = 0; k < kCurveCount; ++k) {
    if (k != 7) {
      EXPECT_EQ(graph_.curves[k], before[k]) << k;
    }
  }

  // Apply-all copies width and style to every curve, but no colour.
  page->applyAllButton()->click();
  for (int k = 0; k < kCurveCount; ++k) {
    EXPECT_EQ(graph_.curves[k].width, 2) << k;
    EXPECT_EQ(graph_.curves[k].style, CurveStyle::SmallDots) << k;
    if (k != 7) {
      EXPECT_EQ(graph_.curves[k].colour, before[k].colour) << k;
    }
  }

  // The other player: its own curve.
  page->playerList()->setCurrentIndex(0);
  // After choosing Bob, changes go to curve 3 and curve 7 keeps its width 2.
  emit page->playerList()->activated(0);
  EXPECT_EQ(page->currentCurve(), 3);
  page->playerWidth()->setValue(9);
  EXPECT_EQ(graph_.curves[3].width, 9);
  EXPECT_EQ(graph_.curves[7].width, 2);
}

// The pixels of row `y` of `image` between x 0 and 110 that have the colour `colour`.
std::vector<int> ColouredColumns(const QImage& image, int y, QColor colour) {
  // Only exact colour matches count, so blended edge pixels are left out; columns 0 to 109 are
  // checked.
  std::vector<int> columns;
  for (int x = 0; x < 110; ++x) {
    if (image.pixelColor(x, y) == colour) columns.push_back(x);
  }
  return columns;
}

TEST_F(OptionsDialogTest, TheStyleListsDrawEachItemsPenStyle) {
  graph_.curves[0] = {0x0000FF, 1, CurveStyle::Solid};  // red
  auto dialog = MakeDialog();
  dialog->openOnPage(TForm2::Graph);
  GraphPage* page = dialog->graphPage();
  // Width 1, so each line in the base list is a single row of pixels.
  page->baseWidth()->setValue(1);

  // Paints one item of a list through its delegate into a white image, without opening the popup.
  const auto paintItem = [](LineStyleComboBox* list, int row, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(QPoint(0, 0), size);
    option.palette = list->palette();
    list->lineDelegate()->paint(&painter, option, list->model()->index(row, 0));
    return image;
  };
  // The base list draws its lines in blue.
  const QColor blue(Qt::blue);
  std::vector<std::vector<int>> rows;
  for (int style = 0; style < kCurveStyleCount; ++style) {
    // A 120 by 20 item puts the line on row 10.
    const QImage image = paintItem(page->baseStyle(), style, QSize(120, 20));
    const std::vector<int> columns = ColouredColumns(image, 10, blue);
    ASSERT_FALSE(columns.empty()) << style;
    // The line runs from x 5 to x 95.
    EXPECT_EQ(columns.front(), 5) << style;
    EXPECT_LE(columns.back(), 95) << style;
    EXPECT_GE(columns.back(), 90) << style;
    // Only the middle row is drawn at width 1.
    EXPECT_TRUE(ColouredColumns(image, 9, blue).empty()) << style;
    EXPECT_TRUE(ColouredColumns(image, 11, blue).empty()) << style;
    rows.push_back(columns);
  }
  // Solid is unbroken; every other style has gaps, and each its own pattern.
  EXPECT_EQ(rows[0].size(), 90u);
  for (int style = 1; style < kCurveStyleCount; ++style) {
    EXPECT_LT(rows[style].size(), 90u) << style;
    for (int other = 0; other < style; ++other)
      EXPECT_NE(rows[style], rows[other]) << style;
  }
  // Small dots: every other pixel.
  for (size_t i = 1; i < rows[5].size(); ++i)
    EXPECT_EQ(rows[5][i] - rows[5][i - 1], 2);

  // The width of the neighbouring spin field, and the chosen curve's colour in the player list.
  page->playerWidth()->setValue(3);
  // Width 3 on a 21-pixel item covers rows 9, 10 and 11 and leaves row 12 empty.
  const QImage thick = paintItem(page->playerStyle(), 0, QSize(120, 21));
  const QColor red(Qt::red);
  // The player list draws in red, the colour of curve 0, and not in blue.
  EXPECT_EQ(ColouredColumns(thick, 9, red).size(), 90u);
  EXPECT_EQ(ColouredColumns(thick, 10, red).size(), 90u);
  EXPECT_EQ(ColouredColumns(thick, 11, red).size(), 90u);
  EXPECT_TRUE(ColouredColumns(thick, 12, red).empty());
  EXPECT_TRUE(ColouredColumns(thick, 10, blue).empty());

  // The closed list shows its chosen style as a line too.
  page->baseStyle()->setCurrentIndex(0);
  // The closed list is resized and grabbed, so its chosen style is drawn as it shows on screen.
  page->baseStyle()->resize(140, 24);
  const QImage closed = page->baseStyle()->grab().toImage();
  int bluePixels = 0;
  for (int y = 0; y < closed.height(); ++y) {
    bluePixels += static_cast<int>(ColouredColumns(closed, y, blue).size());
  }
  // At least 60 blue pixels show that the chosen style is drawn as a line, not as a name.
  EXPECT_GE(bluePixels, 60);
}

// With the delivered skin, whose lists have a gradient face, the closed style lists show that face
// under their line, not a dark bar.
TEST_F(OptionsDialogTest, TheStyleListsShowTheSkinsFaceUnderTheirLine) {
  std::filesystem::create_directories(dir_.File("program/Skin"));
  // The skin is the delivered file from the source tree, copied into the program folder that the
  // environment names.
  std::filesystem::copy_file(QUORVEL_SOURCE_DIR "/data/Skin/GrayPlastic.qss",
                             dir_.File("program/Skin/GrayPlastic.qss"));
  ASSERT_TRUE(ApplySkin(dir_.File("program/"), "GrayPlastic"));
  // The destructor removes the skin even when an ASSERT ends the test early.
  struct SkinOff {
    ~SkinOff() { qApp->setStyleSheet(QString()); }
  } skinOff;
  auto dialog = MakeDialog();
  dialog->openOnPage(TForm2::Graph);
  // Shown, so the style sheet is applied before the lists are grabbed.
  dialog->show();
  GraphPage* page = dialog->graphPage();
  for (LineStyleComboBox* list : {page->baseStyle(), page->playerStyle()}) {
    SCOPED_TRACE(list == page->baseStyle() ? "base" : "player");
    list->setCurrentIndex(1);
    const QImage image = list->grab().toImage();
    ASSERT_FALSE(image.isNull());
    // The inside of the box, its border and drop-down arrow left out.
    const QRect inside(4, 4, image.width() / 2, image.height() - 8);
    int dark = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
      for (int x = inside.left(); x <= inside.right(); ++x) {
        // Lightness below 100 counts as dark.
        if (image.pixelColor(x, y).lightness() < 100) ++dark;
      }
    }
    // Fewer than a quarter dark pixels means the skin's face shows under the line.
    EXPECT_LT(dark, inside.width() * inside.height() / 4)
        << dark << " of " << inside.width() << "x" << inside.height();
  }
}

class OptionsCollectionTest : public OptionsDialogTest {
 protected:
  OptionsCollectionTest() {
    database_ = testsupport::MakeCollectionDatabase(dir_.File("quorvel.db3"));
    // kept.w3g exists on disk and gone.w3g never does, so removing missing replays keeps only
    // replay 1.
    WriteText(dir_.File("kept.w3g"), "replay");
    testsupport::RawDatabase raw(database_);
    // Two replays share one map and one nickname, and each has one player row.
    raw.Exec(
        "INSERT INTO Map VALUES (1, 'Maps\\x.w3x');"
        "INSERT INTO Nickname VALUES (1, 'A', 0);"
        "INSERT INTO Replay VALUES (1, 1, 1, '" +
        dir_.File("kept.w3g") +
        "', '1.26', 1000, 46000, 1, 'No Comment', 1);"
        "INSERT INTO Replay VALUES (2, 1, 1, '" +
        dir_.File("gone.w3g") +
        "', '1.26', 1000, 46000, 1, 'No Comment', 1);"
        "INSERT INTO ReplayPlayer VALUES (1, 1, 0, 0, 1, 0);"
        "INSERT INTO ReplayPlayer VALUES (1, 2, 0, 0, 1, 0);");
  }

  std::string Count(const char* table) {
    // count(*) comes back as text, which is why the checks compare with strings.
    return testsupport::RawDatabase(database_).Value(std::string("SELECT count(*) FROM ") + table);
  }

  std::string database_;
  // Declared after the base members, so prompter_ exists when the library is built.
  CReplayLibrary library_{prompter_};
};

TEST_F(OptionsCollectionTest, TheManagementButtonsActOnTheDatabaseAndTellIt) {
  ASSERT_EQ(library_.Open(database_), CollectionOpen::Opened);
  auto dialog = MakeDialog(&library_);
  dialog->openOnPage(TForm2::Collection);
  CollectionPage* page = dialog->collectionPage();
  // The import widget is embedded in the collection page, not shown in a window of its own.
  EXPECT_EQ(page->importWidget()->parentWidget(), page);
  for (QPushButton* button : {page->importWidget()->startButton(), page->removeMissingButton(),
                              page->clearAllButton(), page->refreshButton()}) {
    EXPECT_TRUE(button->isEnabled());
  }
  int changes = 0;
  // Each management action that changes the collection emits collectionChanged once.
  QObject::connect(dialog.get(), &TForm2::collectionChanged, [&] { ++changes; });

  page->removeMissingButton()->click();
  EXPECT_EQ(testsupport::RawDatabase(database_).Rows("SELECT ReplayID FROM Replay"),
            std::vector<std::string>{"1"});
  ASSERT_EQ(prompter_.asked.size(), 1u);
  EXPECT_EQ(prompter_.asked[0].text, "База очищена");
  EXPECT_EQ(prompter_.asked[0].caption, "Quorvel");
  EXPECT_EQ(prompter_.asked[0].icon, PromptIcon::Information);
  EXPECT_EQ(changes, 1);

  prompter_.asked.clear();
  // No leaves the replays alone, and no second message follows.
  prompter_.answers = {PromptAnswer::No};
  page->clearAllButton()->click();
  ASSERT_EQ(prompter_.asked.size(), 1u);
  EXPECT_EQ(prompter_.asked[0].text, "Удалить все реплеи в базе данных?");
  EXPECT_EQ(prompter_.asked[0].caption, "Quorvel");
  EXPECT_EQ(prompter_.asked[0].buttons, PromptButtons::YesNo);
  EXPECT_EQ(prompter_.asked[0].icon, PromptIcon::Warning);
  EXPECT_EQ(Count("Replay"), "1");

  prompter_.asked.clear();
  prompter_.answers = {PromptAnswer::Yes};
  page->clearAllButton()->click();
  // Yes gives the question, then the message that all records were deleted.
  EXPECT_EQ(prompter_.Texts(),
            (std::vector<std::string>{"Удалить все реплеи в базе данных?", "Все записи удалены!"}));
  EXPECT_EQ(prompter_.asked[1].caption, "Quorvel");
  EXPECT_EQ(prompter_.asked[1].icon, PromptIcon::Information);
  EXPECT_EQ(Count("Replay"), "0");
  EXPECT_EQ(Count("Map"), "0");
  // Maps are cleared with the replays, while the group table is left holding the one Replays
  // group.
  EXPECT_EQ(testsupport::RawDatabase(database_).Rows("SELECT GroupName FROM ReplayGroup"),
            std::vector<std::string>{"Replays"});
  EXPECT_EQ(changes, 2);

  // "Обновить коллекцию" has the collection window read its list anew, and says so.
  prompter_.asked.clear();
  // Refresh changes no row but still emits collectionChanged and says so.
  page->refreshButton()->click();
  EXPECT_EQ(prompter_.Texts(), std::vector<std::string>{"Список коллекции обновлён"});
  EXPECT_EQ(prompter_.asked[0].icon, PromptIcon::Information);
  EXPECT_EQ(changes, 3);
}

TEST_F(OptionsCollectionTest, AFailedRemovalIsNotToldAsDone) {
  ASSERT_EQ(library_.Open(database_), CollectionOpen::Opened);
  // Without the player table, removing missing replays fails; the error must be shown and no
  // success message.
  testsupport::RawDatabase(database_).Exec("DROP TABLE ReplayPlayer");
  auto dialog = MakeDialog(&library_);
  dialog->openOnPage(TForm2::Collection);
  dialog->collectionPage()->removeMissingButton()->click();
  ASSERT_FALSE(prompter_.asked.empty());
  for (const std::string& text : prompter_.Texts())
    EXPECT_NE(text, "База очищена");
  EXPECT_EQ(prompter_.asked[0].text, "SQLite error");
}

TEST_F(OptionsCollectionTest,
       WithoutTheCollectionAtStartTheButtonsAreOffAndTickingTellsOfARestart) {
  Property().UseCollection = false;
  auto dialog = MakeDialog(nullptr);
  dialog->openOnPage(TForm2::Collection);
  CollectionPage* page = dialog->collectionPage();
  for (QPushButton* button : {page->importWidget()->startButton(), page->removeMissingButton(),
                              page->clearAllButton(), page->refreshButton()}) {
    EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
  }
  QCheckBox* use = page->useCollection();
  EXPECT_FALSE(use->isChecked());
  // Three clicks tick the box twice, and each tick brings the restart note; unticking says
  // nothing.
  use->click();  // ticks
  use->click();  // unticks
  use->click();  // ticks
  const std::string restart =
      "Коллекция включена. Для активации необходимо перезапустить программу";
  EXPECT_EQ(prompter_.Texts(), (std::vector<std::string>{restart, restart}));
  EXPECT_EQ(prompter_.asked[0].caption, "Quorvel");
  EXPECT_EQ(prompter_.asked[0].icon, PromptIcon::Information);
  // The setting itself is saved like any other.
  dialog->save();
  EXPECT_TRUE(Property().UseCollection);
}

TEST_F(OptionsCollectionTest, WithTheCollectionAtStartTickingSaysNothing) {
  // With the library open at start, ticking needs no restart, so nothing is said.
  ASSERT_EQ(library_.Open(database_), CollectionOpen::Opened);
  auto dialog = MakeDialog(&library_);
  dialog->openOnPage(TForm2::Collection);
  QCheckBox* use = dialog->collectionPage()->useCollection();
  use->click();
  use->click();
  EXPECT_TRUE(use->isChecked());
  EXPECT_TRUE(prompter_.asked.empty());
}

TEST_F(OptionsCollectionTest, ACollectionMissingAtStartKeepsTheButtonsOff) {
  // On in the configuration, but there was no database to open.
  auto dialog = MakeDialog(nullptr);
  dialog->openOnPage(TForm2::Collection);
  CollectionPage* page = dialog->collectionPage();
  EXPECT_FALSE(page->importWidget()->startButton()->isEnabled());
  EXPECT_FALSE(page->clearAllButton()->isEnabled());
  // Called directly without a library, both actions do nothing and ask nothing.
  page->clearAll();
  page->removeMissing();
  EXPECT_TRUE(prompter_.asked.empty());
}

TEST_F(OptionsDialogTest, TheTemplateFieldSharesTheTokenMenu) {
  auto dialog = MakeDialog();
  TokenMenu menu;
  dialog->attachTokenMenu(&menu);
  dialog->openOnPage(TForm2::Rename);
  dialog->templateField()->setText("[{Date}]");
  // The shared menu's target is the template field of the rename page.
  EXPECT_EQ(menu.target(), dialog->templateField());
  // The first action puts the players token after the text already there.
  menu.actions().at(0)->trigger();  // "Список игроков"
  EXPECT_EQ(dialog->templateField()->text().toStdString(), "[{Date}]{Players}");
}

TEST_F(OptionsDialogTest, TheAssociationAsksFirstThenRegistersAndTells) {
  ScopedEnv data("XDG_DATA_HOME", dir_.File("xdg/data").c_str());
  ScopedEnv config("XDG_CONFIG_HOME", dir_.File("xdg/config").c_str());
  // PATH names a folder the test never creates, so no program can be found through it.
  ScopedEnv path("PATH", dir_.File("no-tools").c_str());
  auto dialog = MakeDialog();
  dialog->openOnPage(TForm2::General);

  prompter_.answers = {PromptAnswer::Cancel};
  dialog->generalPage()->associateButton()->click();
  ASSERT_EQ(prompter_.asked.size(), 1u);
  // It says what it does here: files of the user, no registry and no administrator.
  EXPECT_EQ(prompter_.asked[0].text,
            "Ассоциировать расширение файлов .w3g с программой Quorvel?\rДля текущего "
            "пользователя будут записаны ярлык программы (quorvel.desktop), тип файлов .w3g и "
            "выбор программы для него (mimeapps.list); права администратора не нужны.");
  EXPECT_EQ(prompter_.asked[0].caption, "Анализатор реплеев Quorvel");
  EXPECT_EQ(prompter_.asked[0].buttons, PromptButtons::OkCancel);
  EXPECT_EQ(prompter_.asked[0].icon, PromptIcon::Question);
  // Cancelled, nothing is written under either data folder.
  EXPECT_FALSE(std::filesystem::exists(dir_.File("xdg")));

  prompter_.asked.clear();
  prompter_.answers = {PromptAnswer::Ok};
  dialog->generalPage()->associateButton()->click();
  // Confirmed, the question is followed by the result message.
  ASSERT_EQ(prompter_.asked.size(), 2u);
  EXPECT_EQ(prompter_.asked[1].text, "Файлы реплеев .w3g открываются программой Quorvel.");
  EXPECT_EQ(prompter_.asked[1].icon, PromptIcon::Information);
  // Exec quotes the program path given to the dialog.
  EXPECT_NE(ReadText(dir_.File("xdg/data/applications/quorvel.desktop"))
                .find("Exec=\"/opt/Quorvel/quorvel\" %f\n"),
            std::string::npos);
  EXPECT_EQ(ReadText(dir_.File("xdg/config/mimeapps.list")),
            "[Default Applications]\napplication/x-warcraft3-replay=quorvel.desktop;\n");

  // A folder that cannot be made is told.
  WriteText(dir_.File("xdg/config2"), "a file");
  ScopedEnv badConfig("XDG_CONFIG_HOME", dir_.File("xdg/config2").c_str());
  prompter_.asked.clear();
  prompter_.answers = {PromptAnswer::Ok};
  dialog->generalPage()->associateButton()->click();
  ASSERT_EQ(prompter_.asked.size(), 2u);
  EXPECT_EQ(prompter_.asked[1].text,
            "Не удалось ассоциировать расширение .w3g с программой Quorvel.\rНе удалось "
            "создать папку " +
                dir_.File("xdg/config2"));
  EXPECT_EQ(prompter_.asked[1].icon, PromptIcon::Warning);
}

TEST_F(OptionsDialogTest, FolderFieldsAskForAFolderAndKeepTheirBytes) {
  // A folder name whose last byte is not valid text.
  const std::string odd = dir_.File("r\xff");
  Property().ReplaysFolder = odd;
  auto dialog = MakeDialog();
  dialog->openOnPage(TForm2::General);
  FolderField* field = dialog->generalPage()->replaysFolder();
  // A save without an edit keeps the field's original bytes.
  dialog->save();
  // A name that is no valid text survives a save untouched.
  EXPECT_EQ(Property().ReplaysFolder, odd);

  dialog->openOnPage(TForm2::General);
  folders_.answer = dir_.File("chosen");
  // The chooser is asked with the field's label and its current path, bytes included.
  field->chooseButton()->click();
  ASSERT_EQ(folders_.asked.size(), 1u);
  EXPECT_EQ(folders_.asked[0].first, "Папка для реплеев:");
  EXPECT_EQ(folders_.asked[0].second, odd);
  EXPECT_EQ(field->path(), dir_.File("chosen"));
  // An empty answer stands for a cancelled choice and leaves the field as it was.
  folders_.answer.clear();
  field->chooseButton()->click();
  EXPECT_EQ(field->path(), dir_.File("chosen"));
}

TEST_F(OptionsDialogTest, TextsThatAreNoValidUtf8SurviveASaveUntouched) {
  // Written by the Windows program: the template and the separators in its code page.
  Property().Quorvel_Template = "[{Date}]\xe8\xe3\xf0\xe0_{Map}";
  Property().Quorvel_TagPlayersTeamR = " \xe8 ";
  Property().Quorvel_TagPlayersVersus = "-\xef\xf0\xee\xf2\xe8\xe2-";
  auto dialog = MakeDialog();
  dialog->openOnPage(TForm2::Rename);
  // Untouched fields keep their original bytes through a save.
  dialog->save();
  EXPECT_EQ(Property().Quorvel_Template, "[{Date}]\xe8\xe3\xf0\xe0_{Map}");
  EXPECT_EQ(Property().Quorvel_TagPlayersTeamR, " \xe8 ");
  EXPECT_EQ(Property().Quorvel_TagPlayersVersus, "-\xef\xf0\xee\xf2\xe8\xe2-");

  // A field the user edits takes what it shows.
  dialog->openOnPage(TForm2::Rename);
  // The edited separator is stored as shown, while the untouched template keeps its bytes.
  dialog->renamePage()->alliesField()->setText(QStringLiteral(" и "));
  dialog->save();
  EXPECT_EQ(Property().Quorvel_TagPlayersTeamR, " и ");
  EXPECT_EQ(Property().Quorvel_Template, "[{Date}]\xe8\xe3\xf0\xe0_{Map}");
}

TEST_F(OptionsDialogTest, TheCollectionFolderKeepsItsBytes) {
  const std::string odd = dir_.File("c\xff");
  Property().Collection_Folder = odd;
  auto dialog = MakeDialog();
  dialog->openOnPage(TForm2::Collection);
  CollectionImportWidget* widget = dialog->collectionPage()->importWidget();
  // The folder button starts at the folder's own bytes.
  widget->chooseButton()->click();
  ASSERT_EQ(folders_.asked.size(), 1u);
  EXPECT_EQ(folders_.asked[0].second, odd);
  dialog->save();
  EXPECT_EQ(Property().Collection_Folder, odd);

  // A folder chosen with the button is saved under its own bytes too.
  const std::string chosen = dir_.File("d\xfe");
  dialog->openOnPage(TForm2::Collection);
  folders_.answer = chosen;
  // The chosen folder is saved with its own bytes.
  widget->chooseButton()->click();
  dialog->save();
  EXPECT_EQ(Property().Collection_Folder, chosen);
}

// Saves a picture of every page where OPTIONS_PAGE_PICTURES names a folder, to look at.
TEST_F(OptionsDialogTest, PagesCanBePictured) {
  const char* folder = std::getenv("OPTIONS_PAGE_PICTURES");
  // Skipped unless the variable names a folder.
  if (folder == nullptr) GTEST_SKIP() << "OPTIONS_PAGE_PICTURES names no folder";
  // An empty skin file gives the skin list one entry for the pictures.
  WriteText(dir_.File("program/Skin/GrayPlastic.qss"), "");
  auto dialog = MakeDialog();
  dialog->addGraphPlayer("Bob", 0);
  // Pages 0 to 5, each grabbed and written as options_page_N.png into the named folder.
  for (int page = 0; page < 6; ++page) {
    dialog->openOnPage(page);
    EXPECT_TRUE(dialog->grab().save(QString("%1/options_page_%2.png").arg(folder).arg(page)));
  }
}

}  // namespace
