#include "analysis_bench.h"

#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <algorithm>
#include <cstdio>

#include "main_window.h"
#include "services/replay_context.h"
#include "services/standalone_reader.h"
#include "vantrel.h"

namespace {

double Elapsed(const QElapsedTimer& timer) {
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The highest resident memory of the process so far, in megabytes.
double PeakResidentMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The library's parse with texts, as the full open asks it, without the program's gate; -1 when
// it fails.
double LibraryParse(TQuorvel_Is_Here& main, const std::string& replay) {
  const auto parse = main.ParserModule->Get<ParseReplayFunc>("ParseReplay");
  const auto release = main.ParserModule->Get<FreeParserDataFunc>("FreeParserData");
  if (parse == nullptr || release == nullptr) return -1;
  // The window's result is released first: the library keeps one result at a time.
  ReleaseResult(main);
  GeneralInfo info{};
  info.DataReader = main.DataReader;
  ParserData data{};
  data.GeneralInfo = &info;
  data.TranslateTexts = 1;
  data.ParseMode = VANTREL_PARSE_FULL;
  QElapsedTimer timer;
  timer.start();
  const bool parsed = parse(&data, replay.c_str());
  const double ms = Elapsed(timer);
  release(&info);
  return parsed ? ms : -1;
}

// The window as a user's request finds it: every event handled, nothing left to draw. What one
// pass handles may post more (a page shown lays out its graph, which asks to be drawn).
void Settle() {
  for (int pass = 0; pass < 10; ++pass)
    QApplication::processEvents();
}

// The analysis of `replay` started from page `page`, until the window is drawn with the graph's
// page shown, in milliseconds; -1 when the replay is not analysed.
double TimedRun(TForm1& window, const std::string& replay, int page) {
  window.context().ReplayPath.clear();
  window.pages()->setCurrentIndex(page);
  window.repaint();
  Settle();
  QElapsedTimer timer;
  timer.start();
  if (!window.Analyse(replay)) return -1;
  if (page != kGraphPage) {
    window.pages()->setCurrentIndex(kGraphPage);
    window.repaint();
  }
  return Elapsed(timer);
}

}  // namespace

int RunAnalysisBench(TForm1& window, const std::vector<std::string>& replays, int runs) {
  window.resize(1280, 900);
  window.show();
  QApplication::processEvents();
  TQuorvel_Is_Here& main = window.context();
  int status = 0;
  std::printf("%-48s %8s %8s %8s %6s %8s %6s %8s %7s %8s\n", "replay", "parse ms", "gate ms",
              "run ms", "ratio", "list ms", "ratio", "pages ms", "texts", "peak MB");
  for (const std::string& replay : replays) {
    double parse = 1e300;
    double gate = 1e300;
    double run = 1e300;
    double list = 1e300;
    double pages = 1e300;
    bool failed = false;
    for (int round = 0; round < runs && !failed; ++round) {
      const double ms = LibraryParse(main, replay);
      if (ms < 0) {
        failed = true;
        break;
      }
      parse = std::min(parse, ms);

      // The program's own check of the file, which the run makes before the parse.
      QElapsedTimer timer;
      timer.start();
      if (!CheckReplayFile(replay).replay) {
        failed = true;
        break;
      }
      gate = std::min(gate, Elapsed(timer));

      // The run: the analysis with every view filled, the graph drawn and the window drawn
      // with them; the graph's page is the one shown.
      const double shown = TimedRun(window, replay, kGraphPage);
      // The same from the file list's page, then the graph's page shown, which draws the graph.
      // Both runs start without a result held, as after the library's parse above.
      ReleaseResult(main);
      const double listed = TimedRun(window, replay, 0);
      if (shown < 0 || listed < 0) {
        failed = true;
        break;
      }
      run = std::min(run, shown);
      list = std::min(list, listed);

      // Then every page shown and drawn once, as a user going through the tabs sees them.
      timer.restart();
      for (int page = 0; page < window.pages()->count(); ++page) {
        window.pages()->setCurrentIndex(page);
        window.repaint();
      }
      window.pages()->setCurrentIndex(0);
      QApplication::processEvents();
      pages = std::min(pages, Elapsed(timer));
    }
    const std::string name =
        replay.size() > 48 ? "..." + replay.substr(replay.size() - 45) : replay;
    if (failed) {
      std::printf("%-48s %8s\n", name.c_str(), "not read");
      status = 1;
      continue;
    }
    std::printf("%-48s %8.1f %8.1f %8.1f %6.2f %8.1f %6.2f %8.1f %7d %8.1f\n", name.c_str(), parse,
                gate, run, run / parse, list, list / parse, pages, main.ActionLineCount,
                PeakResidentMb());
  }
  return status;
}
