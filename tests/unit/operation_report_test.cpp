// What a rename, a sort or an autosave left undone, as the user reads it.
#include "services/operation_report.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "support/recording_prompter.h"

namespace {

// Builds a rename row as the renamer leaves it: FinalName is empty only for a refused name and
// equals the wanted name otherwise. problem and error default to none and 0.
RenameResult Row(const std::string& oldName, const std::string& wanted, RenameStatus status,
                 FileNameProblem problem = FileNameProblem::None, int error = 0) {
  RenameResult result;
  result.OldName = oldName;
  result.WantedName = wanted;
  result.FinalName = status == RenameStatus::RefusedName ? "" : wanted;
  result.status = status;
  result.problem = problem;
  result.error = error;
  return result;
}

// target defaults to empty for results such as Unreadable that never got a destination folder.
SortResult Sorted(const std::string& source, SortStatus status, const std::string& target = "",
                  int error = 0) {
  SortResult result;
  result.source = source;
  result.target = target;
  result.status = status;
  result.error = error;
  return result;
}

// Of six rows, one is renamed and one unchanged. The other four are left, each with its reason, in
// input order and prefixed with the old name.
TEST(OperationReport, ARenameTellsEveryReplayItLeftAndWhy) {
  const OperationReport report = ReportRename({
      Row("a.w3g", "A.w3g", RenameStatus::Renamed),
      Row("b.w3g", "b.w3g", RenameStatus::Unchanged),
      Row("c.w3g", "x", RenameStatus::RefusedName, FileNameProblem::NotReplay),
      Row("d.w3g", ".w3g", RenameStatus::RefusedName, FileNameProblem::Hidden),
      Row("e.w3g", "E.w3g", RenameStatus::SourceMissing),
      Row("f.w3g", "a:b.w3g", RenameStatus::RefusedName, FileNameProblem::RefusedCharacter),
  });
  // a counts as renamed. b is Unchanged, which counts as neither renamed nor left and gets no
  // line. c, d, e and f make the 4 left.
  EXPECT_EQ(report.summary, "Переименовано: 1. Оставлены на месте: 4. Причины ниже.");
  EXPECT_EQ(report.lines,
            (std::vector<std::string>{
                "c.w3g: имя «x» не подходит: оно не оканчивается на .w3g",
                "d.w3g: имя «.w3g» не подходит: оно начинается с точки, и реплей стал бы скрытым",
                "e.w3g: файла больше нет",
                "f.w3g: имя «a:b.w3g» не подходит: в нём есть знак, недопустимый в имени файла "
                "(\\ : * ? \" < > | или управляющий)",
            }));
  // A rename that left nothing yields an empty report, which ShowReport does not show.
  EXPECT_TRUE(ReportRename({Row("a.w3g", "A.w3g", RenameStatus::Renamed)}).empty());
}

// InPlace counts neither as moved nor as left and gets no line; every other status that is not
// Moved gets one.
TEST(OperationReport, ASortTellsWhatStayedButNotWhatIsInPlace) {
  const OperationReport report = ReportSort({
      Sorted("/r/a.w3g", SortStatus::Moved, "/r/1.26/a.w3g"),
      Sorted("/r/1.26/b.w3g", SortStatus::InPlace, "/r/1.26/b.w3g"),
      Sorted("/r/c.w3g", SortStatus::TargetExists, "/r/1.26/c.w3g"),
      Sorted("/r/d.w3g", SortStatus::Unreadable),
      Sorted("/r/e.w3g", SortStatus::MoveFailed, "/r/1.26/e.w3g", EACCES),
  });
  // a is moved. b is in place and not counted. c, d and e make the 3 left.
  EXPECT_EQ(report.summary, "Перемещено: 1. Оставлены на месте: 3. Причины ниже.");
  ASSERT_EQ(report.lines.size(), 3u);
  EXPECT_EQ(report.lines[0], "c.w3g: в папке «/r/1.26» уже есть файл с этим именем");
  // Without messages of its own, an Unreadable result gets the standard text for a replay that
  // cannot be unpacked.
  EXPECT_EQ(report.lines[1], "d.w3g: Не удается распаковать w3g файл");
  // Only the prefix is compared, since the rest is strerror(EACCES), whose wording depends on the
  // C library and its locale.
  EXPECT_EQ(report.lines[2].rfind("e.w3g: не удалось переместить в папку «/r/1.26»: ", 0), 0u);
  // Details joins the lines with newlines and adds none after the last one.
  EXPECT_EQ(report.Details(), report.lines[0] + "\n" + report.lines[1] + "\n" + report.lines[2]);

  // One replay ("Отправить в архив") is named in the message itself.
  EXPECT_EQ(ReportSort({Sorted("/r/c.w3g", SortStatus::TargetExists, "/r/1.26/c.w3g")}).summary,
            "Файл «c.w3g» не перемещён: в папке «/r/1.26» уже есть файл с этим именем");
  // A sort where the only replay was already in place yields an empty report.
  EXPECT_TRUE(ReportSort({Sorted("/r/1.26/b.w3g", SortStatus::InPlace, "/r/1.26/b.w3g")}).empty());
}

// A replay in its subfolder, or one not to be sorted, stays rightly; one whose criterion gives no
// subfolder stays against it. What the open said besides is told with the file.
TEST(OperationReport, ASortTellsWhatTheCriterionCouldNotPlaceAndWhatTheOpenSaid) {
  SortResult inItsFolder = Sorted("/r/1.26/a.w3g", SortStatus::InPlace, "/r/1.26/a.w3g");
  // A replay already in the subfolder its criterion names stays rightly and is not reported.
  inItsFolder.criterion = kSortVersion;
  inItsFolder.subfolder = "1.26";
  SortResult notSorted = Sorted("/r/b.w3g", SortStatus::InPlace, "/r/b.w3g");
  // noRace copies the criterion-less InPlace result but sets a criterion without a subfolder. That
  // counts as left, because the criterion could not place the replay.
  SortResult noRace = notSorted;
  noRace.source = noRace.target = "/r/c.w3g";
  noRace.criterion = kSortFirstRace;
  SortResult undated = Sorted("/r/d.w3g", SortStatus::Moved, "/r/30.12.1899/d.w3g");
  undated.criterion = kSortFileDate;
  undated.messages = {"не могу прочитать дату файла"};
  SortResult unreadable = Sorted("/r/e.w3g", SortStatus::Unreadable);
  unreadable.messages = {"Не удается распаковать w3g файл"};
  // Neither InPlace with a subfolder nor InPlace without a criterion counts as left.
  for (const SortResult& result : {inItsFolder, notSorted})
    EXPECT_FALSE(SortLeftReplay(result)) << result.source;
  EXPECT_TRUE(SortLeftReplay(noRace));

  // undated was Moved and counts as moved, yet its message is still listed. Left are noRace and
  // unreadable, 2 in all. unreadable lists its own message rather than the default text.
  const OperationReport report = ReportSort({inItsFolder, notSorted, noRace, undated, unreadable});
  EXPECT_EQ(report.summary, "Перемещено: 1. Оставлены на месте: 2. Причины ниже.");
  EXPECT_EQ(report.lines, (std::vector<std::string>{
                              "c.w3g: реплей не говорит, в какую папку его положить",
                              "d.w3g: не могу прочитать дату файла",
                              "e.w3g: Не удается распаковать w3g файл",
                          }));
}

TEST(OperationReport, TheRenamePanelAndAutosaveNameTheFile) {
  // A single-file report puts the file's name, not its path, into the summary, followed by the
  // reason for the refused name.
  EXPECT_EQ(ReportSingleRename("/r/game.w3g", SingleRename::Status::RefusedName, "x",
                               FileNameProblem::NotReplay, 0)
                .summary,
            "Файл «game.w3g» не переименован: имя «x» не подходит: оно не оканчивается на .w3g");
  // With TargetExists the reason names the wanted file, not the one being renamed.
  EXPECT_EQ(ReportSingleRename("/r/game.w3g", SingleRename::Status::TargetExists, "taken.w3g",
                               FileNameProblem::None, EEXIST)
                .summary,
            "Файл «game.w3g» не переименован: файл «taken.w3g» уже есть");
  // A successful single rename yields an empty report.
  EXPECT_TRUE(ReportSingleRename("/r/game.w3g", SingleRename::Status::Renamed, "new.w3g",
                                 FileNameProblem::None, 0)
                  .empty());

  AutosaveResult unreadable;
  unreadable.status = AutosaveStatus::Unreadable;
  unreadable.source = "/game/replay/LastReplay.w3g";
  unreadable.messages = {"Не удается распаковать w3g файл"};
  // For an unreadable source the autosave summary gives its messages as the reason.
  EXPECT_EQ(ReportAutosave(unreadable).summary,
            "Автосохранение: «LastReplay.w3g» не сохранён: Не удается распаковать w3g файл");
  // TemplateError has its own text and ignores the copied messages.
  AutosaveResult braces = unreadable;
  braces.status = AutosaveStatus::TemplateError;
  EXPECT_EQ(ReportAutosave(braces).summary,
            "Автосохранение: «LastReplay.w3g» не сохранён: в шаблоне имени есть незакрытая «{»");
  AutosaveResult unsorted;
  unsorted.status = AutosaveStatus::Saved;
  unsorted.saved = "/game/replay/A-vs-B.w3g";
  unsorted.sort = Sorted(unsorted.saved, SortStatus::TargetExists, "/game/replay/1.26/A-vs-B.w3g");
  // A replay that was saved but not sorted names its saved file, followed by the sort's own
  // reason.
  EXPECT_EQ(ReportAutosave(unsorted).summary,
            "Автосохранение: реплей сохранён как «A-vs-B.w3g», но не отсортирован: в папке "
            "«/game/replay/1.26» уже есть файл с этим именем");
  AutosaveResult saved = unsorted;
  saved.sort = Sorted(saved.saved, SortStatus::Moved, "/game/replay/1.26/A-vs-B.w3g");
  // A sort that moved the saved replay leaves nothing to report.
  EXPECT_TRUE(ReportAutosave(saved).empty());
}

// An empty report asks nothing. A non-empty one asks once, with a warning icon, the summary as
// text and the lines joined by newlines as the details to copy.
TEST(OperationReport, AReportIsShownWithItsLinesToCopy) {
  testsupport::RecordingPrompter prompter;
  ShowReport(prompter, OperationReport{});
  EXPECT_TRUE(prompter.asked.empty());
  OperationReport report;
  report.summary = "Перемещено: 0. Оставлены на месте: 2. Причины ниже.";
  report.lines = {"a.w3g: файла больше нет", "b.w3g: файла больше нет"};
  ShowReport(prompter, report);
  ASSERT_EQ(prompter.asked.size(), 1u);
  EXPECT_EQ(prompter.asked[0].text, report.summary);
  EXPECT_EQ(prompter.asked[0].caption, "Quorvel");
  EXPECT_EQ(prompter.asked[0].icon, PromptIcon::Warning);
  EXPECT_EQ(prompter.asked[0].details, "a.w3g: файла больше нет\nb.w3g: файла больше нет");
}

}  // namespace
