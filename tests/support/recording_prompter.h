#pragma once

#include <unistd.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/desktop.h"
#include "services/file_chooser.h"
#include "services/folder_chooser.h"
#include "services/program_starter.h"
#include "services/prompt.h"
#include "services/trash.h"

namespace testsupport {

// Answers every message and question without a screen and keeps what was asked. Questions get
// the queued answers in turn, then `fallback` when it is set, else their default answer.
class RecordingPrompter : public Prompter {
 public:
  PromptAnswer Ask(const PromptRequest& request) override {
    asked.push_back(request);
    if (onAsk) onAsk(request);
    if (answers.empty()) {
      if (request.buttons == PromptButtons::Ok) return PromptAnswer::Ok;
      return fallback ? *fallback : request.defaultAnswer;
    }
    const PromptAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }

  // The texts asked, in order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const PromptRequest& request : asked)
      texts.push_back(request.text);
    return texts;
  }

  std::vector<PromptRequest> asked;
  std::deque<PromptAnswer> answers;
  std::optional<PromptAnswer> fallback;
  // Called with each request as it is asked, to look at the program while it waits.
  std::function<void(const PromptRequest&)> onAsk;
};

// Answers the file dialogs with `answer` (empty: cancelled), and keeps what was asked.
class AnsweringFileChooser : public FileChooser {
 public:
  std::string ChooseFileToOpen(const FileChoice& choice) override {
    opened.push_back(choice);
    return answer;
  }
  std::string ChooseFileToSave(const FileChoice& choice) override {
    saved.push_back(choice);
    return answer;
  }
  std::string answer;
  std::vector<FileChoice> opened;
  std::vector<FileChoice> saved;
};

// Keeps the URLs the program asks the desktop to open.
class RecordingDesktop : public Desktop {
 public:
  bool OpenUrl(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

// Keeps the programs the program would start, and answers with `error` (0: started).
class RecordingStarter : public ProgramStarter {
 public:
  int Start(const std::vector<std::string>& arguments, const std::string& folder) override {
    started.push_back(arguments);
    folders.push_back(folder);
    return error;
  }
  std::vector<std::vector<std::string>> started;
  std::vector<std::string> folders;
  int error = 0;
};

// Answers every folder question with `answer` (empty: cancelled) and keeps the caption and the
// start folder of each.
class AnsweringFolderChooser : public FolderChooser {
 public:
  std::string ChooseFolder(const std::string& caption, const std::string& start) override {
    asked.push_back({caption, start});
    return answer;
  }
  std::string answer;
  std::vector<std::pair<std::string, std::string>> asked;
};

// Keeps what would go to the desktop's trash and removes it as the trash would; with `refuse` the
// file stays where it is.
class RecordingTrash : public Trash {
 public:
  bool MoveToTrash(const std::string& path) override {
    trashed.push_back(path);
    if (onTrash) onTrash(path);
    return !refuse && unlink(path.c_str()) == 0;
  }
  std::vector<std::string> trashed;
  bool refuse = false;
  // Called with each path as it is asked for, to look at the program meanwhile.
  std::function<void(const std::string&)> onTrash;
};

}  // namespace testsupport
