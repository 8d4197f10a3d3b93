/*
 * Finds the subfolder that a sort criterion names for a replay, and moves the replay there without
 * replacing anything. SortSubfolder reads the parsed result the context holds. SortFile places
 * that name under the sort folder, checks the name and the target, then either plans the move or
 * makes the subfolder and moves. SortCurrent feeds SortFile the replay the context opened last;
 * SortFolder quick-opens each replay of a folder in turn through one shared context. The caption
 * arrays serve the options dialog and the folder sort menu.
 */
#include "replay_sort.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>

#include "collecting_prompter.h"
#include "gamedata/replay_format.h"
#include "platform/file_move.h"
#include "platform/file_open.h"
#include "platform/file_status.h"

namespace {

// The position of each caption is its criterion number, so this order must follow SortCriterion. A
// list longer than kSortCriterionCount does not compile.
constexpr std::array<const char*, kSortCriterionCount> kCriterionCaptions = {
    QT_TRANSLATE_NOOP("ReplaySort", "не сортировать"),
    QT_TRANSLATE_NOOP("ReplaySort", "по дате файла"),
    QT_TRANSLATE_NOOP("ReplaySort", "по текущей дате"),
    QT_TRANSLATE_NOOP("ReplaySort", "по кол-ву игроков"),
    QT_TRANSLATE_NOOP("ReplaySort", "по расе 1 игрока"),
    QT_TRANSLATE_NOOP("ReplaySort", "по расе 2 игрока"),
    QT_TRANSLATE_NOOP("ReplaySort", "по создателю карты"),
    QT_TRANSLATE_NOOP("ReplaySort", "по расам"),
    QT_TRANSLATE_NOOP("ReplaySort", "по имени карты"),
    QT_TRANSLATE_NOOP("ReplaySort", "по версии WarCraft"),
};

constexpr std::array<const char*, kSortCriterionCount> kCleanerCaptions = {
    QT_TRANSLATE_NOOP("ReplaySort", "удалять файлы"),
    QT_TRANSLATE_NOOP("ReplaySort", "сортировать по дате файла"),
    QT_TRANSLATE_NOOP("ReplaySort", "сортировать по текущей дате"),
    QT_TRANSLATE_NOOP("ReplaySort", "сортировать по кол-ву игроков"),
    QT_TRANSLATE_NOOP("ReplaySort", "по расе 1 игрока"),
    QT_TRANSLATE_NOOP("ReplaySort", "по расе 2 игрока"),
    QT_TRANSLATE_NOOP("ReplaySort", "по создателю карты"),
    QT_TRANSLATE_NOOP("ReplaySort", "по расам"),
    QT_TRANSLATE_NOOP("ReplaySort", "по имени карты"),
    QT_TRANSLATE_NOOP("ReplaySort", "по версии WarCraft"),
};

// The menu keeps its own order and leaves out criteria 0, 2 and 5.
constexpr std::array<FolderSortMenuItem, 7> kFolderSortMenu = {{
    {QT_TRANSLATE_NOOP("ReplaySort", "По дате файла"), kSortFileDate},
    {QT_TRANSLATE_NOOP("ReplaySort", "По расе 1 игрока"), kSortFirstRace},
    {QT_TRANSLATE_NOOP("ReplaySort", "По числу игроков"), kSortPlayerCount},
    {QT_TRANSLATE_NOOP("ReplaySort", "По расам"), kSortRaces},
    {QT_TRANSLATE_NOOP("ReplaySort", "По автору карты"), kSortCreator},
    {QT_TRANSLATE_NOOP("ReplaySort", "По имени карты"), kSortMapName},
    {QT_TRANSLATE_NOOP("ReplaySort", "По версии WarCraft"), kSortVersion},
}};

// The separators of the race line; the configured ones of the players text are not used.
constexpr char kRaceSeparator[] = " && ";
constexpr char kRaceTeamSeparator[] = "-vs-";

// The date of a file whose date cannot be read: day 0 of the Windows calendar.
constexpr CalendarDate kDayZero{1899, 12, 30};

// The record's own values (the player count) stay with the context; the texts and players it
// points to are gone once a later parse, through any context, has replaced the result.
bool HoldsRecord(const TQuorvel_Is_Here& context) {
  // Only the parse flag and Info are checked, which is enough for values stored in the record
  // itself, such as PlayerCount.
  return context.IsParsed && context.Info != nullptr;
}

bool HoldsResult(const TQuorvel_Is_Here& context) {
  return HoldsCurrentResult(context) && context.Info != nullptr;
}

// A result that holds players and did not fail: what the race criteria need.
bool HoldsGoodResult(const TQuorvel_Is_Here& context) {
  // The race criteria index Players, so a null Players array or a failed parse rules them out.
  return HoldsResult(context) && !context.ParseFailed && context.Info->Players != nullptr;
}

// The last-write time of the file at `path`, read from the file opened for reading.
std::optional<int64_t> FileWriteTime(const std::string& path) {
  platform::OpenFile file;
  if (platform::OpenForReading(path, file) != platform::OpenStatus::Ok) return std::nullopt;
  struct stat info {};
  // The time is taken from the opened file. Failing to open the file or to read its status both
  // count as an unreadable date.
  if (fstat(file.fd(), &info) != 0) return std::nullopt;
  // Only whole seconds are kept; the nanosecond part is dropped.
  return static_cast<int64_t>(info.st_mtim.tv_sec);
}

std::string FirstRaceOf(const TQuorvel_Is_Here& context, int32_t index) {
  // Callers check PlayerCount first, so an index of 0 or 1 is in range.
  const PlayerRecord& player = context.Info->Players[index];
  // A player without a slot gives an empty name, which SortSubfolder turns into no subfolder.
  if (player.Slot == nullptr) return {};
  return RaceLabel(player.Slot->Race, kRaceLabelFull);
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  // stat follows links; a missing path or anything but a regular file gives false.
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::span<const char* const> SortCriterionCaptions() {
  return kCriterionCaptions;
}

std::span<const char* const> CleanerActionCaptions() {
  return kCleanerCaptions;
}

std::span<const FolderSortMenuItem> FolderSortMenuItems() {
  return kFolderSortMenu;
}

std::string RaceLine(const TQuorvel_Is_Here& context) {
  if (!HoldsGoodResult(context)) return {};
  // Without properties the short label style is used.
  const int32_t style =
      context.Property != nullptr ? context.Property->Quorvel_TagPlayersName : kRaceLabelShort;
  // The teams as the open stored them, with the labels alone.
  std::array<std::vector<std::string>, kTeamSlots> teams;
  const GeneralInfo& info = *context.Info;
  for (int32_t i = 0; i < info.PlayerCount; ++i) {
    const SlotRecord* slot = info.Players[i].Slot;
    // Players without a slot, or with a team number past the array, are left out, so teams[...]
    // stays in range.
    if (slot == nullptr || slot->TeamNumber >= kTeamSlots) continue;
    std::vector<std::string>& team = teams[slot->TeamNumber];
    // Each team keeps at most kTeamEntries labels; further players are dropped.
    if (team.size() >= static_cast<size_t>(kTeamEntries)) continue;
    team.push_back(RaceLabel(slot->Race, style));
  }
  // Teams from the observer team onward are not written. The min keeps the loop inside the array.
  const int observers =
      std::min<int>(vantrel::ObserverTeam(info.GameVersion, info.BuildNumber), kTeamSlots);
  std::string line;
  for (int team = 0; team < observers; ++team) {
    // Empty teams are skipped so no separators pile up. Labels Orc and Human in team 0 and Undead
    // in team 2 give "Orc && Human-vs-Undead".
    if (teams[team].empty()) continue;
    if (!line.empty()) line += kRaceTeamSeparator;
    for (size_t entry = 0; entry < teams[team].size(); ++entry) {
      if (entry > 0) line += kRaceSeparator;
      line += teams[team][entry];
    }
  }
  return line;
}

std::optional<std::string> SortSubfolder(const TQuorvel_Is_Here& context, const std::string& path,
                                         int32_t criterion, const Calendar& calendar) {
  std::string name;
  switch (criterion) {
    case kSortFileDate: {
      // Stays at day zero when the file time cannot be read.
      CalendarDate date = kDayZero;
      if (const std::optional<int64_t> time = FileWriteTime(path)) {
        date = Calendar::DateOfFileTime(*time);
      } else if (context.Prompts != nullptr) {
        ShowMessage(*context.Prompts, TrText("ReplaySort", kFileDateUnreadableText));
      }
      // The date text is made fit for a folder name.
      name = NameSafeText(calendar.ShortDate(date));
      break;
    }
    case kSortToday:
      name = NameSafeText(calendar.ShortDate(calendar.Today()));
      break;
    case kSortPlayerCount:
      // Only HoldsRecord is required here, because PlayerCount belongs to the record itself.
      if (!HoldsRecord(context)) return std::nullopt;
      // A count of -1 says that the game start record was not read: no players either.
      name = context.Info->PlayerCount > 0
                 ? kPlayerCountFolderPrefix + std::to_string(context.Info->PlayerCount)
                 : kNoPlayersFolder;
      break;
    case kSortFirstRace:
      // The count check keeps FirstRaceOf's index inside the player list.
      if (!HoldsGoodResult(context) || context.Info->PlayerCount < 1) return std::nullopt;
      name = FirstRaceOf(context, 0);
      break;
    case kSortSecondRace:
      if (!HoldsGoodResult(context) || context.Info->PlayerCount < 2) return std::nullopt;
      name = FirstRaceOf(context, 1);
      break;
    case kSortCreator:
      if (!HoldsResult(context) || context.Info->GameCreatorName == nullptr) return std::nullopt;
      name = context.Info->GameCreatorName;
      break;
    case kSortRaces:
      name = RaceLine(context);
      break;
    case kSortMapName:
      if (!HoldsResult(context) || context.Info->MapName == nullptr) return std::nullopt;
      name = context.Info->MapName;
      // Path separators are replaced so that the map path forms one folder level:
      // "Maps\(2)Lost.w3m" becomes "Maps_(2)Lost.w3m".
      for (char& c : name) {
        if (c == '\\' || c == '/') c = '_';
      }
      break;
    case kSortVersion:
      // No result check is done here; an empty VersionText is caught below.
      name = context.VersionText;
      break;
    default:
      return std::nullopt;
  }
  // An empty name counts as no subfolder, so the replay is aimed at the sort folder itself.
  if (name.empty()) return std::nullopt;
  return name;
}

bool SortLeftReplay(const SortResult& result) {
  switch (result.status) {
    case SortStatus::Moved:
    case SortStatus::Planned:
      return false;
    case SortStatus::InPlace:
      // With no subfolder, the target is the sort folder itself. If that is the replay's own
      // place, it stayed only because its criterion gave nothing, which counts as left.
      return !result.subfolder && result.criterion != kSortNone;
    default:
      return true;
  }
}

SortResult SortFile(TQuorvel_Is_Here& context, const std::string& folder, const std::string& name,
                    int32_t criterion, SortMode mode, const Calendar& calendar) {
  SortResult result;
  result.source = JoinPath(folder, name);
  result.criterion = criterion;
  // The status stays NotFound for a missing path or anything other than a regular file.
  if (!IsRegularFile(result.source)) return result;

  const QUORVEL_PROPERTY* property = context.Property.get();
  // The configured sort folder is used only when it exists as a folder; otherwise the replay's own
  // folder is used.
  const std::string base =
      property != nullptr && IsFolder(property->Sort_Directory) ? property->Sort_Directory : folder;
  std::string targetFolder = base;
  result.subfolder = SortSubfolder(context, result.source, criterion, calendar);
  if (result.subfolder) {
    // The name is checked before it is joined, so it cannot become a path that leads anywhere
    // else.
    result.problem = CheckFileName(*result.subfolder);
    if (result.problem != FileNameProblem::None) {
      result.status = SortStatus::RefusedName;
      return result;
    }
    targetFolder = JoinPath(base, *result.subfolder);
  }
  result.target = JoinPath(targetFolder, name);

  // This check comes before the mode test, so a plan reports InPlace and TargetExists exactly as a
  // move would.
  if (PathExists(result.target)) {
    result.status = platform::SameFile(result.source, result.target, false)
                        ? SortStatus::InPlace
                        : SortStatus::TargetExists;
    return result;
  }
  if (mode == SortMode::Plan) {
    // A file in the subfolder's place: it cannot be made.
    if (PathExists(targetFolder) && !IsFolder(targetFolder)) {
      result.status = SortStatus::FolderNotMade;
      result.error = ENOTDIR;
      return result;
    }
    result.status = SortStatus::Planned;
    return result;
  }
  // Only the last level is made. EEXIST counts as made, so the second replay into the same
  // subfolder goes on.
  if (result.subfolder && mkdir(targetFolder.c_str(), 0777) != 0 && errno != EEXIST) {
    result.status = SortStatus::FolderNotMade;
    result.error = errno;
    return result;
  }
  // EEXIST here means a file appeared at the target after the check above; it is reported as
  // TargetExists too.
  result.error = platform::MoveNoReplace(result.source, result.target);
  if (result.error == 0) {
    result.status = SortStatus::Moved;
  } else if (result.error == EEXIST) {
    result.status = SortStatus::TargetExists;
  } else {
    result.status = SortStatus::MoveFailed;
  }
  return result;
}

SortResult SortCurrent(TQuorvel_Is_Here& context, SortMode mode, const Calendar& calendar) {
  // Gives a NotFound result that still names the missing path.
  if (!IsRegularFile(context.ReplayPath)) {
    SortResult result;
    result.source = context.ReplayPath;
    return result;
  }
  const PathParts parts = SplitPath(context.ReplayPath);
  // Without properties the criterion is 0, so the replay goes straight into the sort folder.
  const int32_t criterion = context.Property != nullptr ? context.Property->Quorvel_TypeSort : 0;
  return SortFile(context, parts.folder, parts.name, criterion, mode, calendar);
}

std::vector<SortResult> SortFolder(TQuorvel_Is_Here& context, const std::string& folder,
                                   FinderLabel& label, SortMode mode,
                                   const std::function<void(const SortResult&)>& each,
                                   const Calendar& calendar) {
  std::vector<SortResult> results;
  for (const FileRecord& file : FindFiles(folder, "*.w3g", label, false)) {
    const std::string path = JoinPath(file.Folder, file.Name);
    SortResult result;
    // A failed parse of the previous replay is no failure of this one.
    context.ParseFailed = false;
    // A refused open gives Unreadable without calling SortCurrent; SortCurrent then sorts the file
    // that was just opened.
    if (QuickOpen(context, path)) {
      result = SortCurrent(context, mode, calendar);
    } else {
      result.status = SortStatus::Unreadable;
      result.source = path;
    }
    // The callback runs once per file, before the result is stored, and in the same order as the
    // results.
    if (each) each(result);
    results.push_back(std::move(result));
  }
  // The last replay's result is released, so later code does not hold it.
  ReleaseResult(context);
  return results;
}

std::vector<SortResult> SortFolder(const TQuorvel_Is_Here& main, const std::string& folder,
                                   int32_t criterion, FinderLabel& label) {
  const std::unique_ptr<TQuorvel_Is_Here> context = CreatePrivateContext(main);
  context->Property->Quorvel_TypeSort = criterion;
  // What the opens would tell, file by file, the results tell at the end.
  CollectingPrompter quiet;
  context->Prompts = &quiet;
  std::vector<std::vector<std::string>> messages;
  std::vector<SortResult> results =
      SortFolder(*context, folder, label, SortMode::Move,
                 [&](const SortResult&) { messages.push_back(quiet.Take()); });
  for (size_t i = 0; i < results.size() && i < messages.size(); ++i)
    results[i].messages = std::move(messages[i]);
  return results;
}
