// The program: one running copy, the main window, the message loop.
#include <QApplication>
#include <QBuffer>
#include <QIcon>
#include <QLocale>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/analysis_bench.h"
#include "bench/browser_bench.h"
#include "main_window.h"
#include "platform/file_move.h"
#include "platform/file_open.h"
#include "platform/program_locations.h"
#include "qt_prompter.h"
#include "services/command_line.h"
#include "services/translation.h"
#include "services/user_files_notice.h"
#include "settings/configuration.h"
#include "single_instance.h"

namespace {

// Without a user to answer (a screenshot run): messages go to standard error and every question
// is answered Yes, so that the window comes up whatever is missing.
class ConsolePrompter : public Prompter {
 public:
  PromptAnswer Ask(const PromptRequest& request) override {
    std::fprintf(stderr, "%s%s%s\n", request.caption.c_str(), request.caption.empty() ? "" : ": ",
                 request.text.c_str());
    return request.buttons == PromptButtons::YesNo ? PromptAnswer::Yes : PromptAnswer::Ok;
  }
};

// Saves `picture` to the file at `path` (its bytes as given) in the format its suffix names.
bool SavePicture(const QPixmap& picture, const std::string& path) {
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  std::string format = path.substr(dot + 1);
  for (char& c : format) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, format.c_str())) return false;
  platform::OpenFile file;
  return platform::OpenForWriting(path, platform::WriteMode::Truncate, file) ==
             platform::OpenStatus::Ok &&
         platform::WriteAll(
             file.fd(), std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))) &&
         file.Close();
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("Quorvel");
  // The desktop matches the windows to the menu entry "quorvel.desktop" and its icon, which an
  // installed program has in the icon theme.
  QGuiApplication::setDesktopFileName("quorvel");
  QApplication::setWindowIcon(QIcon::fromTheme("quorvel"));
  // The words as the system gave them, after Qt took its own options out of argv: decoding
  // them (QApplication::arguments()) would lose every byte of a file name that is not UTF-8.
  const CommandLine arguments = ReadCommandLine(argc, argv);
  QtPrompter windowPrompter;
  ConsolePrompter consolePrompter;
  const bool unattended =
      !arguments.screenshot.empty() || arguments.benchBrowserFiles > 0 || arguments.benchAnalysis;
  Prompter& prompter =
      unattended ? static_cast<Prompter&>(consolePrompter) : static_cast<Prompter&>(windowPrompter);
  QtDesktop desktop;

  // An installed program's user files are made at its first start, before anything reads them.
  const platform::ProgramLocations locations = platform::Locations();
  const std::vector<std::string> unwritable = platform::PrepareUserFiles(locations);

  // The language is chosen before the first text is shown; it holds until the program ends.
  const std::string programFolder = locations.dataFolder();
  const char* environment = std::getenv(kLanguageEnvironment);
  const ProgramLanguage language = ChooseLanguage(
      ReadLanguageSetting(locations.ReadPath(kConfigurationFileName)),
      environment != nullptr ? environment : "", QLocale::system().name().toStdString());
  if (!InstallTranslation(language, programFolder)) {
    std::fprintf(stderr, "quorvel: %s cannot be loaded; the texts stay Russian\n",
                 TranslationFile(programFolder, language).c_str());
  }

  const std::unique_ptr<QLockFile> lock = TakeInstanceLock();
  if (!lock) {
    ShowMessage(prompter, TrText("Program", "Программа уже запущена!"));
    return 0;
  }
  if (!unwritable.empty()) ShowMessage(prompter, UnwritableUserFilesText(unwritable.front()));

  // A benchmark's replays are its own; the window starts without one.
  auto* window = new TForm1(prompter, desktop,
                            arguments.benchAnalysis ? std::string() : arguments.startArgument);
  windowPrompter.setOwner(window);
  if (window->FormCreate() == StartupResult::ExitNow) std::_Exit(-1);
  window->CreateForms();
  if (arguments.benchAnalysis) {
    std::vector<std::string> replays;
    for (int i = 2; i < argc; ++i)
      replays.emplace_back(argv[i]);
    const int code = replays.empty() ? 2 : RunAnalysisBench(*window, replays, 3);
    if (replays.empty()) std::fprintf(stderr, "quorvel: --bench-analysis REPLAY...\n");
    delete window;
    return code;
  }
  if (arguments.benchBrowserFiles > 0) {
    const int code = RunBrowserBench(*window, arguments.benchBrowserFiles);
    delete window;
    return code;
  }
  if (!arguments.screenshot.empty()) {
    if (!arguments.tab.empty() && !window->ShowPage(arguments.tab)) {
      std::fprintf(stderr, "quorvel: no page \"%s\"\n", arguments.tab.c_str());
      delete window;
      return 2;
    }
    window->show();
    // Layouts and charts settle over a few turns of the event loop.
    for (int turn = 0; turn < 5; ++turn) {
      QApplication::processEvents();
      QThread::msleep(10);
    }
    const bool saved = SavePicture(window->grab(), arguments.screenshot);
    delete window;
    return saved ? 0 : 1;
  }
  window->ShowAtStart();
  const int code = QApplication::exec();
  delete window;
  return code;
}
