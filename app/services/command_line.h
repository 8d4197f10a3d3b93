#pragma once

#include <string>

// The program's command line. Every word is kept as the bytes the system gave: a file name is
// never decoded, so a name in any encoding still reaches the file it names.
struct CommandLine {
  // The words after the program name (and after --screenshot FILE), joined by single spaces.
  std::string startArgument;
  // --screenshot FILE as the first two words: save a picture of the window to FILE and end.
  std::string screenshot;
  // --tab NAME right after --screenshot FILE: the page pictured (its caption, or its position
  // counted from 0).
  std::string tab;
  // --bench-browser [N] as the first words: time the file list on a folder of N replay files
  // (10,000 when N is not given) and end. 0 when not asked.
  int benchBrowserFiles = 0;
  // --bench-analysis FILE... as the first words: time the analysis of each replay and end (the
  // replays are the words after it).
  bool benchAnalysis = false;
};

// Reads `argc` words of `argv`, the first being the program name.
CommandLine ReadCommandLine(int argc, const char* const* argv);

// What the start argument asks for.
struct StartRequest {
  enum class Kind {
    Nothing,   // an empty start argument
    AutoSave,  // exactly "-autosave": the autosave mode, the window minimized
    Replay,    // anything else: one replay to analyse
  };
  Kind kind = Kind::Nothing;
  std::string replayPath;  // the replay of Kind::Replay, bytes as given
};

// The request of a start argument. A replay path that begins with a double quote, as a file
// association passes it, loses its first and last character.
StartRequest ReadStartArgument(const std::string& argument);
