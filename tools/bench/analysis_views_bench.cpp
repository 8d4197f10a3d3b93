// Times the analysis walk over a replay's actions and the filling of the three views it feeds
// (chat list, actions page, action strip), on the offscreen platform, with the program folder's
// parser library and built-in game data.
//
//   analysis-views-bench [replay] [--runs N] [--grab folder]
//
// Without a replay the largest .w3g of the corpus (../shared/corpus or QUORVEL_CORPUS) is used.
// --grab saves pictures of the filled views into the folder.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "gamedata/mpq_data_reader.h"
#include "services/action_walk.h"
#include "services/replay_context.h"
#include "views/action_strip_model.h"
#include "views/action_strip_view.h"
#include "views/actions_page_view.h"
#include "views/chat_list_view.h"
#include "views/line_list_view.h"
#include "views/object_icons.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Wall time since `since` on the steady clock, in fractional milliseconds. Each phase below resets
// `start` right before the step it measures.
double Milliseconds(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// The environment variable takes precedence over the source-relative corpus folder. With the
// error_code overload, a folder that cannot be opened yields an end iterator instead of an
// exception, so the result is then empty and main reports that no corpus was found.
std::string LargestCorpusReplay() {
  const char* named = std::getenv("QUORVEL_CORPUS");
  const fs::path corpus = named != nullptr
                              ? fs::path(named)
                              : fs::path(QUORVEL_SOURCE_DIR) / ".." / "shared" / "corpus";
  std::error_code error;
  std::string largest;
  uintmax_t size = 0;
  for (const auto& entry : fs::recursive_directory_iterator(corpus, error)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".w3g") continue;
    // The comparison is strict, so among equally large replays the first one met is kept, and an
    // empty .w3g file is never chosen.
    if (entry.file_size() > size) {
      size = entry.file_size();
      largest = entry.path().string();
    }
  }
  return largest;
}

// The start-up pictures the strip uses, from the program folder's skin (others stay null).
std::vector<QPixmap> Pictures(const std::string& programDir) {
  // The strip looks pictures up by index, so all 24 slots exist and only the listed ones get a
  // file; the rest stay null pixmaps.
  std::vector<QPixmap> pictures(24);
  const std::pair<int, const char*> files[] = {
      {5, "RacesIcon/referee.bmp"},     {8, "ActionIcon/Build.bmp"},
      {9, "ActionIcon/Chat.bmp"},       {10, "ActionIcon/Hero.bmp"},
      {11, "ActionIcon/Item.bmp"},      {12, "ActionIcon/Skill.bmp"},
      {13, "ActionIcon/Undefined.bmp"}, {14, "ActionIcon/Unit.bmp"},
      {15, "ActionIcon/Upgrade.bmp"}};
  for (const auto& [index, file] : files) {
    pictures[static_cast<size_t>(index)] =
        QPixmap(QString::fromStdString(programDir + "/Skin/Tarnwick/" + file));
  }
  return pictures;
}

struct Times {
  std::vector<double> open, walk, chat, actions, strip, paint;
};

// Taken by value so the caller's samples keep their order. For an even count this picks the upper
// middle: {1, 2, 3, 4} gives values[2], which is 3. No samples give 0.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  // The platform is chosen when QApplication is built, so it is set before that. The offscreen
  // platform lets the bench run without a display, but a platform the caller set is left alone.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  std::string replay;
  std::string grabDir;
  int runs = 5;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--runs" && i + 1 < argc) {
      // atoi gives 0 for text that is not a number; clamping to at least one run guarantees that
      // `walk` is set when the summary reads it.
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (argument == "--grab" && i + 1 < argc) {
      grabDir = argv[++i];
    } else {
      // Any other argument is taken as the replay, so the last one given wins.
      replay = argument;
    }
  }
  if (replay.empty()) replay = LargestCorpusReplay();
  if (replay.empty()) {
    std::fprintf(stderr, "no replay given and no corpus found\n");
    return 2;
  }

  const std::string programDir = QUORVEL_PROGRAM_DIR;
  const std::string dataDir = programDir + "/ParserData";
  TMPQDataReader reader(DataReaderInfo{nullptr, dataDir.c_str(), nullptr});
  // The built-in data must be read before the reader serves icons to the strip or data to the
  // parser.
  if (reader.ReadStandardData() != MpqOk) {
    std::fprintf(stderr, "the built-in game data cannot be read from %s\n", dataDir.c_str());
    return 2;
  }
  TQuorvel_Is_Here context;
  context.Property = std::make_shared<QUORVEL_PROPERTY>();
  context.DataReader = &reader;
  // The library is loaded only after Property and DataReader are set on the context.
  if (LoadParserLibrary(context, programDir + "/libvantrel.so") != ParserLoadResult::Loaded) {
    std::fprintf(stderr, "the parser library cannot be loaded from %s\n", programDir.c_str());
    return 2;
  }
  const ActionWalkNames names{context.ParserModule->Get<ValueToStrFunc>("ChatModeToStr"),
                              context.ParserModule->Get<GetItemNameByIDFunc>("GetItemNameByID")};

  ChatListView chat;
  ActionsPageView actions;
  ActionStripView strip;
  const std::vector<QPixmap> pictures = Pictures(programDir);
  strip.setPictures(pictures);
  strip.setIconSource(ReaderIcons(&reader));
  // The views are sized and shown before the runs so that fills and grabs measure a real 900 by
  // 420 layout rather than a hidden widget.
  for (QWidget* view : std::initializer_list<QWidget*>{&chat, &actions, &strip}) {
    view->resize(900, 420);
    view->show();
  }

  Times times;
  std::shared_ptr<const ActionWalk> walk;
  // Each run empties the three views, drops the previous walk and clears ReplayPath, so it starts
  // from the same empty state as the first run.
  for (int run = 0; run < runs; ++run) {
    chat.clear();
    actions.clear();
    strip.clear();
    walk.reset();
    context.ReplayPath.clear();
    Clock::time_point start = Clock::now();
    if (!FullOpen(context, replay) || context.ParseFailed) {
      std::fprintf(stderr, "%s cannot be analysed\n", replay.c_str());
      return 1;
    }
    times.open.push_back(Milliseconds(start));
    start = Clock::now();
    walk = std::make_shared<const ActionWalk>(WalkActions(*context.Info, names));
    times.walk.push_back(Milliseconds(start));
    start = Clock::now();
    chat.fill(walk);
    times.chat.push_back(Milliseconds(start));
    start = Clock::now();
    actions.fill(walk);
    times.actions.push_back(Milliseconds(start));
    start = Clock::now();
    strip.fill(walk);
    times.strip.push_back(Milliseconds(start));
    start = Clock::now();
    // Pending events are processed and each view is grabbed, so the paint time includes laying out
    // and rendering all three views.
    QApplication::processEvents();
    chat.grab();
    actions.grab();
    strip.grab();
    times.paint.push_back(Milliseconds(start));
  }

  // The counts come from the walk of the last run; every run walks the same replay.
  std::printf("replay: %s (%lld bytes)\n", replay.c_str(),
              static_cast<long long>(fs::file_size(replay)));
  std::printf("entries walked %d, chat lines %zu, action texts %zu, strip rows %zu, columns %zu\n",
              walk->entriesWalked, walk->chatLines.size(), walk->actionTexts.size(),
              walk->strip.names.size(), walk->strip.columns.size());
  std::printf("median of %d runs, ms:\n", runs);
  std::printf("  full open (parse with texts)  %8.2f\n", Median(times.open));
  std::printf("  walk                          %8.2f\n", Median(times.walk));
  std::printf("  fill chat list                %8.2f\n", Median(times.chat));
  std::printf("  fill actions page             %8.2f\n", Median(times.actions));
  std::printf("  fill action strip             %8.2f\n", Median(times.strip));
  std::printf("  first paint of the three      %8.2f\n", Median(times.paint));
  // A sum of the separate medians, not the median of per-run totals.
  std::printf("  walk + fills + paint          %8.2f\n",
              Median(times.walk) + Median(times.chat) + Median(times.actions) +
                  Median(times.strip) + Median(times.paint));

  if (!grabDir.empty()) {
    QDir().mkpath(QString::fromStdString(grabDir));
    const QString folder = QString::fromStdString(grabDir) + "/";
    // A cell with a chat, and the strip scrolled to the game's middle.
    int middle = static_cast<int>(walk->strip.columns.size() / 2);
    while (middle + 1 < static_cast<int>(walk->strip.columns.size()) &&
           walk->strip.columns[static_cast<size_t>(middle)].cells.empty()) {
      ++middle;
    }
    // A column with no cells selects player row 0; otherwise the first cell's player row is used,
    // offset by kFirstPlayerRow.
    const int row = walk->strip.columns[static_cast<size_t>(middle)].cells.empty()
                        ? 0
                        : walk->strip.columns[static_cast<size_t>(middle)].cells.front().first;
    strip.selectCell(ActionStripModel::kFirstPlayerRow + row, middle);
    strip.table()->scrollTo(strip.model()->index(ActionStripModel::kFirstPlayerRow + row, middle));
    chat.grab().save(folder + "chat.png");
    actions.nextButton()->click();
    actions.grab().save(folder + "actions.png");
    strip.grab().save(folder + "strip.png");
    std::printf("pictures saved in %s\n", grabDir.c_str());
  }
  // Reached only on success; the early returns exit without unloading the library.
  UnloadParserLibrary(context);
  return 0;
}
