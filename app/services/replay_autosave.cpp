#include "replay_autosave.h"

#include <cerrno>
#include <vector>

#include "file_names.h"
#include "naming_template.h"
#include "platform/directory.h"
#include "platform/file_move.h"
#include "platform/path_resolve.h"
#include "program_log.h"

ReplayAutosave::ReplayAutosave(const Calendar& calendar) : calendar_(calendar) {}

std::string FindLastReplay(const std::string& warcraftFolder) {
  if (warcraftFolder.empty() || warcraftFolder.front() != '/') return {};
  std::string folder = warcraftFolder;
  if (folder.back() != '/') folder += '/';
  return platform::ResolvePathIgnoringCase(
      folder, std::string(kGameReplayFolderName) + "/" + kLastReplayName);
}

std::optional<ReplayAutosave::Seen> ReplayAutosave::Look(const std::string& path) {
  const PathParts parts = SplitPath(path);
  std::vector<platform::FoundItem> items;
  platform::FindItems(parts.folder, parts.name, items);
  for (const platform::FoundItem& item : items) {
    if (item.name == parts.name) {
      return Seen{path, item.size, item.writeTime, item.changeTime};
    }
  }
  return std::nullopt;
}

AutosaveResult ReplayAutosave::Tick(TQuorvel_Is_Here& main) {
  if (main.Busy) {
    AutosaveResult result;
    result.status = AutosaveStatus::Busy;
    return result;
  }
  return Run(main, main.Property != nullptr ? main.Property->Quorvel_TypeSort : 0);
}

AutosaveResult ReplayAutosave::Run(TQuorvel_Is_Here& main, int32_t criterion) {
  AutosaveResult result;
  if (main.Property == nullptr || !main.Property->AutoSave) return result;
  result.source = FindLastReplay(main.Property->WarcraftFolder);
  if (result.source.empty()) {
    result.status = AutosaveStatus::NoReplay;
    return result;
  }
  const std::optional<Seen> seen = Look(result.source);
  if (refused_ && seen == refused_) {
    result.status = AutosaveStatus::SeenBefore;
    return result;
  }
  refused_.reset();

  LogPrintf(main.Log, "AutoSave: Start...\n");
  const std::unique_ptr<TQuorvel_Is_Here> context = CreatePrivateContext(main);
  if (!QuickOpen(*context, result.source)) {
    refused_ = seen;
    result.status = AutosaveStatus::Unreadable;
    return result;
  }
  const PathParts source = SplitPath(result.source);
  const std::string name =
      FileNameFromTemplate(*context, context->Property->Quorvel_Template, calendar_);
  if (!IsAcceptableFileName(name)) {
    result.status = AutosaveStatus::RefusedName;
  } else {
    result.saved = UniqueName(JoinPath(source.folder, name));
    result.error = platform::RenameNoReplace(result.source, result.saved);
    if (result.error == 0) {
      result.status = AutosaveStatus::Saved;
      const PathParts saved = SplitPath(result.saved);
      result.sort =
          SortFile(*context, saved.folder, saved.name, criterion, SortMode::Move, calendar_);
    } else {
      result.status = AutosaveStatus::NotRenamed;
      result.saved.clear();
    }
  }
  ReleaseResult(*context);
  LogPrintf(main.Log, "AutoSave: done\n");
  return result;
}
