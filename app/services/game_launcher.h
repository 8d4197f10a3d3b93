#pragma once

#include <string>
#include <vector>

#include "program_starter.h"
#include "replay_context.h"
#include "translation.h"

// Opening a replay in the game ("Запуск", a double click in the file list, "Открыть в WarCraft").
// The game is a Windows program: it is started through the configured launcher command
// (Game_Launcher, "wine" by default) as
//   <launcher words> <game folder>/War3.exe -loadfile <replay>
// in the game folder. The replay path is passed as one argument, its bytes as they are.

// The game's program in its folder (found whatever its letter case).
inline constexpr char kGameProgramName[] = "War3.exe";
// The messages, and their title, of a game that cannot be started: no game folder is set, the
// game folder (%1) holds no War3.exe, or the program (%1: the launcher, else the game) could not
// be run.
inline constexpr char kGameFolderUnsetText[] =
    QT_TRANSLATE_NOOP("GameLauncher", "Игра не найдена: папка игры не задана.");
inline constexpr char kGameNotFoundText[] =
    QT_TRANSLATE_NOOP("GameLauncher", "Игра не найдена: в папке %1 нет War3.exe.");
inline constexpr char kGameNotStartedText[] =
    QT_TRANSLATE_NOOP("GameLauncher", "Игра не запустилась: не удалось выполнить %1.");
inline constexpr char kGameNotStartedCaption[] = QT_TRANSLATE_NOOP("GameLauncher", "Ошибка");

// The words of a launcher command: separated by blanks, a part in double quotes kept as one
// ("env WINEPREFIX=\"/home/me/war 3\" wine" gives env, WINEPREFIX=/home/me/war 3, wine).
std::vector<std::string> LauncherWords(const std::string& launcher);

// The arguments that start `game` (the path of War3.exe) on `replay` through `launcher`. The
// game runs in Wine, which takes a path from "/" for one on the drive of the game's folder (C:
// inside a prefix): the replay is named on the drive Z:, which holds the whole file system.
std::vector<std::string> GameArguments(const std::string& launcher, const std::string& game,
                                       const std::string& replay);

// "/home/me/a.w3g" as the game under Wine names it: "Z:\home\me\a.w3g". Other paths stay.
std::string GamePathOf(const std::string& path);

// Starts the game of the context's configuration (WarcraftFolder, Game_Launcher) on `replay`.
// When there is no game folder, no War3.exe in it, or the launcher cannot be started, tells
// context.Prompts which (title "Ошибка") and gives false.
bool OpenInGame(const TQuorvel_Is_Here& context, const std::string& replay,
                ProgramStarter& starter);
