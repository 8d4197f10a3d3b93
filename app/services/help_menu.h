#pragma once

#include <array>
#include <string>

#include "translation.h"

class Desktop;
class ProgramStarter;
class Prompter;
struct TQuorvel_Is_Here;

// What the "Помощь" and "Инструменты" menus open: the help pages delivered in the program's
// "help" folder, web pages, the about text and the companion launcher.

inline constexpr char kHelpFolderName[] = "help";
// The English pages, inside the help folder.
inline constexpr char kEnglishHelpFolderName[] = "en";
inline constexpr char kHelpStartPage[] = "quorvelHelp.htm";  // "Справка" (F1)
inline constexpr char kHelpSupportPage[] = "OpenQuorvel.htm";  // "Как помочь проекту?"
inline constexpr char kHelpContactsPage[] = "Cont.htm";        // "Обратная связь"
inline constexpr char kHelpMissingText[] = QT_TRANSLATE_NOOP("HelpMenu", "Файл справки не найден!");

// A web site the menus open.
struct WebSite {
  const char* caption;
  const char* url;
};
// "Скачать реплеи": public sites that offer replays for download.
inline constexpr std::array<WebSite, 5> kReplaySites = {{
    {"Warcraft3.info", "https://warcraft3.info/replays"},
    {"W3Champions", "https://w3champions.com/"},
    {"wc3stats", "https://wc3stats.com/games"},
    {"GosuGamers", "https://www.gosugamers.net/warcraft3/replays"},
    {"WCReplays", "http://www.wcreplays.com/"},
}};
// "Сайт программы".
inline constexpr char kProgramSite[] = "https://quorvel.example/";

// The about box: its caption, shown translated in the context "HelpMenu", and its text (the
// program and its version, the credits, then the system information, which is empty when the log
// is off), in the current language.
inline constexpr char kAboutCaption[] = QT_TRANSLATE_NOOP("HelpMenu", "О программе");
std::string AboutText(const std::string& systemInformation);

// Opens the help page `page` of the program folder `programFolderSlash` (ending in '/') with the
// desktop's browser, in English when the program's texts are English and the English page is
// there; "Файл справки не найден!" when there is no such file.
bool OpenHelpPage(const std::string& programFolderSlash, const char* page, Prompter& prompter,
                  Desktop& desktop);

// The companion launcher ("Tarnwick"): the folder in the value Path of the registry key
// "Software\Tarnwick Team\Tarnwick" and its "Tarnwick.exe" (found whatever its letter case),
// started through the configured launcher (Game_Launcher) in that folder. "Tarnwick не найден."
// when the value or the program is missing, or it cannot be started.
inline constexpr char kCompanionKey[] = "Software\\Tarnwick Team\\Tarnwick";
inline constexpr char kCompanionProgram[] = "Tarnwick.exe";
inline constexpr char kCompanionMissingText[] =
    QT_TRANSLATE_NOOP("HelpMenu", "Tarnwick не найден.");
bool StartCompanion(const TQuorvel_Is_Here& context, ProgramStarter& starter, Prompter& prompter);
