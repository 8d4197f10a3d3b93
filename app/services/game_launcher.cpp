/*
 * Starts the game on a replay. OpenInGame looks for War3.exe in the configured folder and builds
 * the arguments from LauncherWords, the game path and GamePathOf. It starts them through the
 * ProgramStarter, and any failure ends in one error message to the context's Prompter.
 */
#include "game_launcher.h"

#include "platform/path_resolve.h"
#include "prompt.h"

std::vector<std::string> LauncherWords(const std::string& launcher) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (const char c : launcher) {
    // A quote only switches the mode and is dropped, but it still marks a word. So a pair of
    // quotes alone gives one empty word, and a"b c"d gives "ab cd". An unclosed quote keeps the
    // rest as one word.
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

std::string GamePathOf(const std::string& path) {
  // Only an absolute path is rewritten; a relative one keeps its '/' separators.
  if (path.empty() || path.front() != '/') return path;
  std::string windows = "Z:" + path;
  for (char& c : windows) {
    if (c == '/') c = '\\';
  }
  return windows;
}

std::vector<std::string> GameArguments(const std::string& launcher, const std::string& game,
                                       const std::string& replay) {
  std::vector<std::string> arguments = LauncherWords(launcher);
  arguments.push_back(game);
  arguments.push_back("-loadfile");
  arguments.push_back(GamePathOf(replay));
  return arguments;
}

bool OpenInGame(const TQuorvel_Is_Here& context, const std::string& replay,
                ProgramStarter& starter) {
  const QUORVEL_PROPERTY* property = context.Property.get();
  std::string folder = property != nullptr ? property->WarcraftFolder : std::string();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  // No game folder (or "NULL", the registry's answer without one) resolves to nothing: a game is
  // never looked for relative to the current folder.
  const bool folderSet = !folder.empty() && folder.front() == '/';
  const std::string game =
      folderSet ? platform::ResolvePathIgnoringCase(folder, kGameProgramName) : std::string();
  std::string text;
  // A null Property leaves the folder empty and lands here. The later branches dereference
  // property only when the folder is set, so it is known to be non-null there.
  if (!folderSet) {
    text = TrText("GameLauncher", kGameFolderUnsetText);
  } else if (game.empty()) {
    text = FillText(TrText("GameLauncher", kGameNotFoundText), {property->WarcraftFolder});
  } else {
    const std::vector<std::string> arguments = GameArguments(property->Game_Launcher, game, replay);
    // A zero answer from the starter counts as started. The game runs in the folder as configured,
    // without the added slash.
    if (starter.Start(arguments, property->WarcraftFolder) == 0) return true;
    // The message names the first argument: the launcher's first word, or the game itself when the
    // launcher is empty.
    text = FillText(TrText("GameLauncher", kGameNotStartedText), {arguments.front()});
  }
  if (context.Prompts != nullptr) {
    PromptRequest message;
    message.text = text;
    message.caption = TrText("GameLauncher", kGameNotStartedCaption);
    message.icon = PromptIcon::Error;
    context.Prompts->Ask(message);
  }
  return false;
}
