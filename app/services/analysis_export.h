#pragma once

#include <string>
#include <vector>

#include "analysis_tables.h"
#include "calendar.h"
#include "players_tree.h"
#include "translation.h"

struct ActionWalk;
class Desktop;
class FileChooser;
class Prompter;
struct TQuorvel_Is_Here;

// The analysis taken out of the program as text: "Информацию в файл" (ReplayInfo.txt), the
// save button of the actions page, and the button "T" that shows the parser's debug file.

inline constexpr char kReplayInfoFileName[] = "ReplayInfo.txt";
inline constexpr char kDebugFileName[] = "debug_file.txt";

// The hints of the two buttons, shown translated in the context "AnalysisExport".
inline constexpr char kSaveActionsHint[] =
    QT_TRANSLATE_NOOP("AnalysisExport", "Сохранить все действия в отдельный текстовый файл.");
inline constexpr char kDebugFileHint[] =
    QT_TRANSLATE_NOOP("AnalysisExport", "Открыть текстовый файл с полученными данными");

// The message of a file that could not be written; the file's path follows it.
inline constexpr char kFileNotSavedText[] =
    QT_TRANSLATE_NOOP("AnalysisExport", "Не удалось сохранить файл:\n");
inline constexpr char kFileNotSavedCaption[] = QT_TRANSLATE_NOOP("AnalysisExport", "Ошибка");

// The text of ReplayInfo.txt, lines ended by "\r\n", UTF-8: the general information rows (key
// and value each on a line of its own), the players tree (a tab per level), the chat lines and
// the action texts, each section under its heading (in the program's language, underlined by as
// many "=" as it has characters). `walk` is null after a quick view: the
// chat and action sections are then empty, their headings still written.
std::string ReplayInfoText(const std::vector<InfoRow>& general, const PlayersTree& tree,
                           const ActionWalk* walk);

// "Информацию в файл": writes ReplayInfo.txt into `folder` (the program folder) and opens it in
// the desktop's application for text files. The file is replaced in one step: when it cannot be
// written the old one stays whole, the user is told and nothing is opened. The path written, or
// empty on failure.
std::string ExportReplayInfo(const std::string& folder, const std::vector<InfoRow>& general,
                             const PlayersTree& tree, const ActionWalk* walk, Desktop& desktop,
                             Prompter& prompter);

// The save button of the actions page: asks for a text file and writes the action texts of
// `walk` (none when it is null) into it after the header naming the replay `replayName`. The
// user is told when the file cannot be written. False when cancelled or not written.
bool SaveActionTexts(const std::string& replayName, const ActionWalk* walk, FileChooser& chooser,
                     Prompter& prompter);

// Where the parser library may have written its debug file: it writes it into the current
// folder of the process, which is the program folder when the program was started there. The
// program folder first, then the current folder.
std::vector<std::string> DebugFileFolders();

// The button "T": opens debug_file.txt of the first of `folders` that has one as a regular file.
// False when none has it (nothing happens then) or the desktop could not open it.
bool OpenDebugFile(Desktop& desktop, const std::vector<std::string>& folders = DebugFileFolders());
