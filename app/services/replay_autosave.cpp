/*
 * Saves the game's last replay under a name from the user's template once the file has stopped
 * changing. Each Tick checks the settings, finds the replay and compares a Seen snapshot (path,
 * look, template) with the one from the tick before. After enough unchanged ticks, Save opens the
 * replay in a private context, renames it within its folder and sorts it. A snapshot that failed
 * is remembered and skipped until something in it changes.
 */
#include "replay_autosave.h"

#include <cerrno>
#include <utility>
#include <vector>

#include "collecting_prompter.h"
#include "naming_template.h"
#include "platform/directory.h"
#include "platform/file_move.h"
#include "platform/path_resolve.h"
#include "program_log.h"

// Saved needs telling only when the sort ran and left the replay; Busy, Settling and the other
// quiet statuses need none.
bool AutosaveNeedsTelling(const AutosaveResult& result) {
  switch (result.status) {
    case AutosaveStatus::Unreadable:
    case AutosaveStatus::TemplateError:
    case AutosaveStatus::RefusedName:
    case AutosaveStatus::NotRenamed:
      return true;
    case AutosaveStatus::Saved:
      return result.sort && SortLeftReplay(*result.sort);
    default:
      return false;
  }
}

ReplayAutosave::ReplayAutosave(const Calendar& calendar, LookFunction look)
    : calendar_(calendar), look_(look ? std::move(look) : LookFunction(LookAtFile)) {}

std::string FindLastReplay(const std::string& warcraftFolder) {
  // Only an absolute folder is used; any other value gives "", which Tick reports as NoReplay.
  if (warcraftFolder.empty() || warcraftFolder.front() != '/') return {};
  std::string folder = warcraftFolder;
  if (folder.back() != '/') folder += '/';
  return platform::ResolvePathIgnoringCase(
      folder, std::string(kGameReplayFolderName) + "/" + kLastReplayName);
}

std::optional<FileLook> LookAtFile(const std::string& path) {
  const PathParts parts = SplitPath(path);
  std::vector<platform::FoundItem> items;
  platform::FindItems(parts.folder, parts.name, items);
  for (const platform::FoundItem& item : items) {
    // The listing is asked for the name, but only an exact match is taken; no match gives nullopt.
    if (item.name == parts.name) return FileLook{item.size, item.writeTime, item.changeTime};
  }
  return std::nullopt;
}

ReplayAutosave::Seen ReplayAutosave::LookAt(const TQuorvel_Is_Here& main,
                                            const std::string& path) const {
  return Seen{path, look_(path),
              main.Property != nullptr ? main.Property->Quorvel_Template : std::string()};
}

AutosaveResult ReplayAutosave::Tick(TQuorvel_Is_Here& main) {
  AutosaveResult result;
  if (main.Busy) {
    result.status = AutosaveStatus::Busy;
    return result;
  }
  if (main.Property == nullptr || !main.Property->AutoSave) return result;
  result.source = FindLastReplay(main.Property->WarcraftFolder);
  if (result.source.empty()) {
    // Forgetting the snapshot makes a replay that appears again start settling from zero.
    settling_.reset();
    result.status = AutosaveStatus::NoReplay;
    return result;
  }
  // The game may still be writing the file: it is taken once it has stayed the same.
  const Seen seen = LookAt(main, result.source);
  if (seen != settling_) {
    settling_ = seen;
    steadyTicks_ = 0;
  } else {
    ++steadyTicks_;
  }
  // Any change resets the count, so the file is taken only after kSettleTicks ticks in a row see
  // the same snapshot.
  if (steadyTicks_ < kSettleTicks) {
    result.status = AutosaveStatus::Settling;
    return result;
  }
  return Save(main, std::move(result), seen);
}

AutosaveResult ReplayAutosave::Save(TQuorvel_Is_Here& main, AutosaveResult result,
                                    const Seen& seen) {
  // The same failed snapshot is not tried again on every tick.
  if (failed_ == seen) {
    result.status = AutosaveStatus::SeenBefore;
    return result;
  }
  failed_.reset();

  LogPrintf(main.Log, "AutoSave: Start...\n");
  const std::unique_ptr<TQuorvel_Is_Here> context = CreatePrivateContext(main);
  // Nobody is asked anything from a timer: what the open or the sort would say is kept.
  CollectingPrompter messages;
  context->Prompts = &messages;
  const PathParts source = SplitPath(result.source);
  // The template is checked before the replay is opened, so a broken template costs no open.
  if (!TemplateIsClosed(context->Property->Quorvel_Template)) {
    result.status = AutosaveStatus::TemplateError;
  } else if (!QuickOpen(*context, result.source)) {
    result.status = AutosaveStatus::Unreadable;
  } else {
    result.name = FileNameFromTemplate(*context, context->Property->Quorvel_Template, calendar_);
    result.problem = CheckReplayFileName(result.name);
    if (result.problem != FileNameProblem::None) {
      result.status = AutosaveStatus::RefusedName;
    } else {
      result.saved = UniqueName(JoinPath(source.folder, result.name));
      // The saved path lies in the replay's own folder. A refused rename leaves `saved` empty and
      // its errno in `error`.
      result.error = platform::RenameNoReplace(result.source, result.saved);
      if (result.error == 0) {
        result.status = AutosaveStatus::Saved;
        const PathParts saved = SplitPath(result.saved);
        result.sort = SortFile(*context, saved.folder, saved.name, main.Property->Quorvel_TypeSort,
                               SortMode::Move, calendar_);
      } else {
        result.status = AutosaveStatus::NotRenamed;
        result.saved.clear();
      }
    }
    ReleaseResult(*context);
  }
  result.messages = messages.Take();
  // A Saved replay is not remembered even when its sort left it, since the source was renamed
  // away.
  if (result.status != AutosaveStatus::Saved) {
    failed_ = seen;
    LogPrintf(main.Log, "AutoSave: %s is not saved\n", result.source.c_str());
  }
  LogPrintf(main.Log, "AutoSave: done\n");
  return result;
}
