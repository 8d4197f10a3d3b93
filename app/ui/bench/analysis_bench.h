#pragma once

#include <string>
#include <vector>

class TForm1;

// The speed and memory of the analysis run: for each replay, the library's parse with texts
// alone, then the whole run of the window (every view filled, every page drawn), best of `runs`,
// and the program's peak resident memory. Prints the figures on standard output; the exit
// status of the run (1 when a replay could not be analysed).
int RunAnalysisBench(TForm1& window, const std::vector<std::string>& replays, int runs);
