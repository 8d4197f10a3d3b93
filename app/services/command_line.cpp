/*
 * Splits the program's words into the bench and screenshot switches and the start argument, and
 * tells what that start argument asks for.
 */
#include "command_line.h"

#include <cstdlib>

#include <string_view>

CommandLine ReadCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  int first = 1;
  if (argc >= 2 && std::string_view(argv[1]) == "--bench-browser") {
    line.benchBrowserFiles = 10000;
    first = 2;
    if (argc >= 3) {
      const int files = std::atoi(argv[2]);
      // A count that is missing, zero or not a number keeps 10,000, and that word stays in the
      // start argument: "--bench-browser x" starts with "x".
      if (files > 0) {
        line.benchBrowserFiles = files;
        first = 3;
      }
    }
  }
  if (argc >= 2 && std::string_view(argv[1]) == "--bench-analysis") {
    line.benchAnalysis = true;
    first = 2;
  }
  if (argc >= 3 && std::string_view(argv[1]) == "--screenshot") {
    line.screenshot = argv[2];
    first = 3;
    if (argc >= 5 && std::string_view(argv[3]) == "--tab") {
      line.tab = argv[4];
      first = 5;
    }
  }
  for (int i = first; i < argc; ++i) {
    if (i > first) line.startArgument += ' ';
    line.startArgument += argv[i];
  }
  return line;
}

StartRequest ReadStartArgument(const std::string& argument) {
  StartRequest request;
  if (argument.empty()) return request;
  if (argument == "-autosave") {
    request.kind = StartRequest::Kind::AutoSave;
    return request;
  }
  request.kind = StartRequest::Kind::Replay;
  request.replayPath = argument;
  if (argument.front() == '"') {
    // "\"a b\"" gives "a b" and a lone "\"" gives an empty path; the last character goes whether
    // or not it is a quote.
    request.replayPath = argument.size() >= 2 ? argument.substr(1, argument.size() - 2) : "";
  }
  return request;
}
