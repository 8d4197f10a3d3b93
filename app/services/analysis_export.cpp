/*
 * Turns an analysis into text outside the program: ReplayInfoText assembles ReplayInfo.txt from
 * the general rows, the players tree and the walk, ExportReplayInfo writes it into a folder and
 * opens it, SaveActionTexts writes the action texts to a chosen file, and the last two functions
 * find and open the parser's debug file. Failed writes are reported through the prompter with the
 * path.
 */
#include "analysis_export.h"

#include <QString>
#include <filesystem>

#include "action_export.h"
#include "action_walk.h"
#include "desktop.h"
#include "file_chooser.h"
#include "file_names.h"
#include "platform/file_move.h"
#include "platform/file_open.h"
#include "platform/program_locations.h"
#include "prompt.h"

namespace {

constexpr char kLineEnd[] = "\r\n";

// A heading and its rule: the title and a space, then as many "=" as they have characters and
// a space.
void Heading(std::string& text, const std::string& title) {
  // The rule counts characters, not bytes: "ЧАТ " is four characters (seven bytes), so the rule is
  // "==== ".
  const std::string line = title + " ";
  text += line;
  text += kLineEnd;
  text.append(static_cast<size_t>(CharacterCount(line)), '=');
  text += " ";
  text += kLineEnd;
  text += kLineEnd;
}

void Line(std::string& text, std::string_view line) {
  text += line;
  text += kLineEnd;
}

void TellNotSaved(Prompter& prompter, const std::string& path) {
  PromptRequest request;
  // The translated message, then the path on its own line, since the message ends in a newline.
  request.text = TrText("AnalysisExport", kFileNotSavedText) + path;
  request.caption = TrText("AnalysisExport", kFileNotSavedCaption);
  request.icon = PromptIcon::Error;
  prompter.Ask(request);
}

}  // namespace

std::string ReplayInfoText(const std::vector<InfoRow>& general, const PlayersTree& tree,
                           const ActionWalk* walk) {
  std::string text;
  Heading(text, TrText("AnalysisExport", "ОБЩАЯ ИНФОРМАЦИЯ О РЕПЛЕЕ"));
  for (const InfoRow& row : general) {
    Line(text, row.key);
    Line(text, row.value);
  }
  text += kLineEnd;
  Heading(text, TrText("AnalysisExport", "ИГРОКИ"));
  for (const std::string& line : TreeLines(tree))
    Line(text, line);
  text += kLineEnd;
  Heading(text, TrText("AnalysisExport", "ЧАТ"));
  if (walk != nullptr) {
    for (std::string_view line : walk->chatLines)
      Line(text, line);
  }
  text += kLineEnd;
  Heading(text, TrText("AnalysisExport", "СПИСОК ДЕЙСТВИЙ"));
  if (walk != nullptr) {
    for (std::string_view line : walk->actionTexts)
      Line(text, line);
  }
  // The file is UTF-8 text: bytes that are not (a file name, an old game's chat) are written as
  // the pages show them, as replacement characters.
  const QByteArray utf8 =
      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUtf8();
  // The bytes of the re-encoded text, so the file holds only valid UTF-8.
  return std::string(utf8.constData(), static_cast<size_t>(utf8.size()));
}

std::string ExportReplayInfo(const std::string& folder, const std::vector<InfoRow>& general,
                             const PlayersTree& tree, const ActionWalk* walk, Desktop& desktop,
                             Prompter& prompter) {
  const std::string path = JoinPath(folder, kReplayInfoFileName);
  // On failure the user is told and nothing is opened; the empty path tells the caller.
  if (!platform::ReplaceFileContents(path, ReplayInfoText(general, tree, walk))) {
    TellNotSaved(prompter, path);
    return {};
  }
  desktop.OpenUrl(FileUrlOf(path));
  return path;
}

bool SaveActionTexts(const std::string& replayName, const ActionWalk* walk, FileChooser& chooser,
                     Prompter& prompter) {
  FileChoice choice;
  choice.filterName = "Text";
  choice.filterPattern = "*.txt";
  choice.allFilesName = "All";
  choice.defaultSuffix = "txt";
  const std::string path = chooser.ChooseFileToSave(choice);
  // An empty path is a cancel: nothing is written and nothing is told.
  if (path.empty()) return false;
  // With no walk the header alone is written.
  static const TextList kNoTexts;
  if (!ExportActionTexts(replayName, walk != nullptr ? walk->actionTexts : kNoTexts, path)) {
    TellNotSaved(prompter, path);
    return false;
  }
  return true;
}

std::vector<std::string> DebugFileFolders() {
  // The folder where the program keeps the parser's output files, then the current folder.
  std::vector<std::string> folders{
      std::filesystem::path(platform::Locations().Path(kDebugFileName)).parent_path().string() +
      "/"};
  std::error_code error;
  const std::filesystem::path current = std::filesystem::current_path(error);
  // The current folder is left out when it cannot be read.
  if (!error) folders.push_back(current.string());
  return folders;
}

bool OpenDebugFile(Desktop& desktop, const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    const std::string path = JoinPath(folder, kDebugFileName);
    // The first folder with a readable file wins, even when opening it then fails.
    if (platform::CheckReadableFile(path) == platform::OpenStatus::Ok) {
      return desktop.OpenUrl(FileUrlOf(path));
    }
  }
  return false;
}
