/*
 * Builds the about text, opens a help page in the desktop's browser and starts the companion
 * program from the folder stored in the registry. The two openers return false and show a
 * translated message through the prompter when their file is missing or cannot be started.
 */
#include "help_menu.h"

#include "desktop.h"
#include "file_names.h"
#include "game_launcher.h"
#include "platform/path_resolve.h"
#include "platform/registry.h"
#include "program_starter.h"
#include "prompt.h"
#include "replay_context.h"
#include "translation.h"

namespace {

// A message with the system's own caption: no title of the program.
void Tell(Prompter& prompter, const std::string& text) {
  PromptRequest request;
  request.text = text;
  prompter.Ask(request);
}

}  // namespace

std::string AboutText(const std::string& systemInformation) {
  std::string text = std::string("Quorvel ") + "1.2";
  text += "\r\n\r\n";
  text += TrText(
      "HelpMenu",
      "Анализатор реплеев Warcraft III.\r\n"
      "Программа использует библиотеки Qt, zlib, libdeflate, StormLib, libjpeg-turbo и SQLite.\r\n"
      "Программа распространяется бесплатно.\r\n");
  // The system information follows a blank line and is left out entirely when empty, so the text
  // then ends with the credits' final line break.
  if (!systemInformation.empty()) text += "\r\n" + systemInformation;
  return text;
}

bool OpenHelpPage(const std::string& programFolderSlash, const char* page, Prompter& prompter,
                  Desktop& desktop) {
  // The Russian page in the help folder is the default; the English one replaces it only when it
  // exists as a file, so a missing translation still opens the Russian page.
  std::string path = programFolderSlash + kHelpFolderName + "/" + page;
  // The English page when the texts are English and it is there; the Russian one otherwise.
  if (CurrentLanguage() == ProgramLanguage::English) {
    const std::string english =
        programFolderSlash + kHelpFolderName + "/" + kEnglishHelpFolderName + "/" + page;
    if (PathExists(english) && !IsFolder(english)) path = english;
  }
  // A folder that has the page's name counts as missing, so the message is shown and the browser
  // is never asked to open it.
  if (!PathExists(path) || IsFolder(path)) {
    Tell(prompter, TrText("HelpMenu", kHelpMissingText));
    return false;
  }
  desktop.OpenUrl(FileUrlOf(path));
  return true;
}

bool StartCompanion(const TQuorvel_Is_Here& context, ProgramStarter& starter, Prompter& prompter) {
  const platform::RegistryStore registry;
  // With no stored value the read gives "NULL", which becomes "NULL/"; it does not start with '/',
  // so no program is searched and the missing message is shown.
  std::string folder =
      registry.ReadString(platform::RegistryRoot::CurrentUser, kCompanionKey, "Path", "NULL");
  // The trailing slash lets the folder serve both as the base of the case-insensitive lookup and
  // as the working folder of the started program.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  const std::string program = !folder.empty() && folder.front() == '/'
                                  ? platform::ResolvePathIgnoringCase(folder, kCompanionProgram)
                                  : std::string();
  const std::string launcher =
      context.Property != nullptr ? context.Property->Game_Launcher : std::string();
  if (!program.empty()) {
    std::vector<std::string> arguments = LauncherWords(launcher);
    arguments.push_back(program);
    // Only a result of 0 counts as started; any other value falls through to the same message as a
    // missing program.
    if (starter.Start(arguments, folder) == 0) return true;
  }
  Tell(prompter, TrText("HelpMenu", kCompanionMissingText));
  return false;
}
