#include "replay_scan.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <thread>

#include <sys/stat.h>

#include "json_output.h"
#include "platform/folder_walk.h"
#include "replay_parser.h"

namespace fs = std::filesystem;

namespace quorvel::cli {
namespace {

bool IsReplayName(const fs::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // ".nwg" is the name a Chinese game platform gives its replays, in the same format.
  return extension == ".w3g" || extension == ".nwg";
}

// The identity of a file for the "each file once" rule: its canonical path when it has one.
std::string Identity(const fs::path& path) {
  std::error_code error;
  const fs::path canonical = fs::weakly_canonical(path, error);
  return error ? path.lexically_normal().string() : canonical.string();
}

// The replays of the folders walked and the files given, each once (the first path that reaches
// it). Every folder is listed once, one at a time, however deep the tree; one that cannot be read
// is reported and the walk goes on.
class ReplayCollector : public platform::FolderVisitor {
 public:
  explicit ReplayCollector(const UnreadableFolder& unreadable) : unreadable_(unreadable) {}

  void Add(const fs::path& path) {
    if (seen_.insert(Identity(path)).second) found_.push_back(path.string());
  }
  std::vector<std::string> Sorted() {
    std::sort(found_.begin(), found_.end());
    return std::move(found_);
  }

  bool Enter(const std::string&) override { return true; }
  void Items(const std::string& folder, const std::vector<platform::FoundItem>& items) override {
    for (const platform::FoundItem& item : items) {
      if (S_ISREG(item.mode) && IsReplayName(item.name)) Add(folder + item.name);
    }
  }
  void Unreadable(const std::string& folder, int error) override {
    if (unreadable_) unreadable_(folder, error);
  }

 private:
  const UnreadableFolder& unreadable_;
  std::set<std::string> seen_;
  std::vector<std::string> found_;
};

}  // namespace

std::vector<std::string> FindReplays(const std::vector<std::string>& paths,
                                     const UnreadableFolder& unreadable) {
  ReplayCollector collector(unreadable);
  for (const std::string& given : paths) {
    std::error_code error;
    if (fs::is_directory(given, error)) {
      platform::WalkFolders(given, collector);
    } else {
      collector.Add(given);
    }
  }
  return collector.Sorted();
}

ScanLine ScanFile(vantrel::ReplayParser& parser, const std::string& file, bool quick) {
  GeneralInfo info{};
  ParserData request{};
  request.GeneralInfo = &info;
  request.ParseMode = quick ? VANTREL_PARSE_GAME_START : VANTREL_PARSE_FULL;
  Json line = Json::object();
  line["file"] = file;
  const bool parsed = parser.ParseReplay(&request, file.c_str());
  if (parsed) {
    line.update(ScanRecord(info, quick));
  } else {
    line["error"] = FailureText(info);
  }
  return ScanLine{JsonLine(line), parsed && info.ErrorText == nullptr};
}

void ScanFiles(const std::vector<std::string>& files, const ScanRequest& request,
               const std::function<void(size_t, const ScanLine&)>& emit) {
  const size_t jobs = std::clamp<size_t>(request.jobs, 1, std::max<size_t>(files.size(), 1));
  std::vector<std::optional<ScanLine>> lines(files.size());
  std::mutex mutex;
  std::condition_variable done;
  std::atomic<size_t> next{0};

  const auto work = [&] {
    vantrel::ReplayParser parser;
    for (size_t i = next++; i < files.size(); i = next++) {
      ScanLine line = ScanFile(parser, files[i], request.quick);
      {
        const std::lock_guard lock(mutex);
        lines[i] = std::move(line);
      }
      done.notify_one();
    }
  };
  std::vector<std::jthread> workers;
  for (size_t i = 0; i < jobs; ++i)
    workers.emplace_back(work);

  for (size_t i = 0; i < files.size(); ++i) {
    ScanLine line;
    {
      std::unique_lock lock(mutex);
      done.wait(lock, [&] { return lines[i].has_value(); });
      line = std::move(*lines[i]);
      lines[i].reset();
    }
    emit(i, line);
  }
}

}  // namespace quorvel::cli
