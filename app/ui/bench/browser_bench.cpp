/*
 * Measures the file list's speed on a temporary folder of generated replay names, using the
 * window's own browser after it has started. Each step is timed by Best as the shortest of several
 * rounds, and each round includes the events the step posts. The steps are: listing the folder,
 * drawing the grid at its top and bottom, typing a quick search key by key, and clearing the
 * field. The figures are printed as one table. The temporary folder and its files are removed when
 * `temporary` goes out of scope at return.
 */
#include "browser_bench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "browser/file_browser.h"
#include "browser/file_grid_model.h"
#include "main_window.h"
#include "platform/file_open.h"

namespace {

// The shortest of `rounds` runs of `work`, in milliseconds.
template <typename Work>
double Best(int rounds, Work work) {
  // Starts above any real time, so the first round always becomes the best.
  double best = 1e300;
  for (int i = 0; i < rounds; ++i) {
    QElapsedTimer timer;
    timer.start();
    // The events that the work posts (layouts, repaints, model resets) are handled inside the
    // timed span, so a step's cost includes what it leaves for the event loop.
    work();
    QApplication::processEvents();
    best = std::min(best, static_cast<double>(timer.nsecsElapsed()) / 1e6);
  }
  return best;
}

}  // namespace

int RunBrowserBench(TForm1& window, int files) {
  FileBrowser* browser = window.browser();
  // The browser lists nothing before start has given it a folder list, so listing and search would
  // time an empty grid.
  if (browser == nullptr || !browser->started()) {
    std::fprintf(stderr, "quorvel: the file list did not start\n");
    return 1;
  }
  QTemporaryDir temporary;
  if (!temporary.isValid()) {
    std::fprintf(stderr, "quorvel: no temporary folder\n");
    return 1;
  }
  // The path is taken as the local 8-bit file-name bytes that the browser's std::string paths use;
  // the trailing slash lets each name be appended directly.
  const std::string folder = QFile::encodeName(temporary.path()).toStdString() + "/";
  // Small files: the list reads names, sizes and dates, never the replays themselves.
  for (int i = 0; i < files; ++i) {
    char name[64];
    // The names sort by number and share the prefix the search types. For example, i = 27 gives
    // "00027_game_bb.w3g", since 27 % 26 = 1 and 27 / 26 % 26 = 1.
    std::snprintf(name, sizeof name, "%05d_game_%c%c.w3g", i, 'a' + i % 26, 'a' + i / 26 % 26);
    // Nothing is written to the file, so it stays as the open leaves it; only its name, size and
    // date matter to the list.
    platform::OpenFile file;
    if (platform::OpenForWriting(folder + name, platform::WriteMode::Truncate, file) !=
        platform::OpenStatus::Ok) {
      std::fprintf(stderr, "quorvel: cannot write %s%s\n", folder.c_str(), name);
      return 1;
    }
  }
  window.resize(1280, 900);
  window.show();
  QApplication::processEvents();

  constexpr int kRounds = 5;
  QTableView* grid = browser->grid();
  const double list = Best(kRounds, [&] { browser->goToFolder(folder); });
  // The row count after the last listing is reported next to its time, to show that the folder was
  // listed whole.
  const size_t rows = browser->gridModel()->rows().size();
  // repaint draws the viewport at once rather than posting an update, so the drawing falls inside
  // the timed span.
  const double top = Best(kRounds, [&] {
    grid->scrollToTop();
    grid->viewport()->repaint();
  });
  const double bottom = Best(kRounds, [&] {
    grid->scrollToBottom();
    grid->viewport()->repaint();
  });
  // Typing "00012" one key after the other, then clearing the field.
  const std::string typed = "00012";
  double slowestKey = 0;
  size_t shown = 0;
  for (int round = 0; round < kRounds; ++round) {
    browser->quickSearchField()->clear();
    for (size_t length = 1; length <= typed.size(); ++length) {
      // One round per key gives the time of that single keystroke, including the relisting that
      // textChanged triggers.
      const double ms = Best(1, [&] {
        browser->quickSearchField()->setText(QString::fromStdString(typed.substr(0, length)));
      });
      // Only the first round's keys set the slowest time; the later rounds repeat the typing
      // without changing the figures.
      slowestKey = round == 0 ? std::max(slowestKey, ms) : slowestKey;
      // The row count is taken once the whole text "00012" has been typed in the first round.
      if (round == 0 && length == typed.size()) shown = browser->gridModel()->rows().size();
    }
  }
  // Each round types the full text and then clears it, so the time covers both relistings.
  const double cleared = Best(kRounds, [&] {
    browser->quickSearchField()->setText(QString::fromStdString(typed));
    browser->quickSearchField()->clear();
  });

  std::printf("file list, %d replay files (best of %d):\n", files, kRounds);
  std::printf("  %-40s %8.1f ms  %zu rows\n", "list the folder", list, rows);
  std::printf("  %-40s %8.1f ms\n", "draw the grid at its top", top);
  std::printf("  %-40s %8.1f ms\n", "scroll to the bottom and draw", bottom);
  std::printf("  %-40s %8.1f ms  %zu rows for \"%s\"\n", "quick search, slowest key", slowestKey,
              shown, typed.c_str());
  std::printf("  %-40s %8.1f ms\n", "type the text and clear the field", cleared);
  return 0;
}
