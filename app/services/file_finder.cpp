/*
 * Finds the files of a folder tree whose names match a wildcard. FindFiles passes a Search to
 * platform::WalkFolders, which calls Enter for each folder, Items with its entries and Unreadable
 * on a listing error. Search keeps the matches and passes progress, errors and the stop mark
 * through the label.
 */
#include "file_finder.h"

#include <utility>

#include "platform/folder_walk.h"
#include "platform/wildcard.h"

namespace {

class Search : public platform::FolderVisitor {
 public:
  Search(const std::string& mask, FinderLabel& label, bool recursive)
      : mask_(mask), label_(label), recursive_(recursive) {}

  // Only the first call, for the starting folder, skips event handling. Without recursion every
  // later call answers false, so no sub-folder is searched. The tag is read after the events, so a
  // stop just pressed counts.
  bool Enter(const std::string&) override {
    // Before each sub-folder the window may repaint and take a press of its stop button.
    if (entered_ && !recursive_) return false;
    if (entered_) label_.ProcessPendingEvents();
    entered_ = true;
    return label_.Tag() != FinderLabel::kStopTag;
  }

  void Items(const std::string& folder, const std::vector<platform::FoundItem>& items) override {
    label_.ShowFolder(folder);
    for (const platform::FoundItem& item : items) {
      if (!item.isDirectory && platform::MatchWildcard(mask_, item.name))
        found_.push_back(FileRecord{item.name, folder});
    }
  }

  void Unreadable(const std::string& folder, int error) override {
    label_.CannotRead(folder, error);
  }

  std::vector<FileRecord> TakeFound() { return std::move(found_); }

 private:
  const std::string& mask_;
  FinderLabel& label_;
  bool recursive_;
  bool entered_ = false;
  std::vector<FileRecord> found_;
};

}  // namespace

std::vector<FileRecord> FindFiles(const std::string& folder, const std::string& mask,
                                  FinderLabel& label, bool recursive) {
  Search search(mask, label, recursive);
  platform::WalkFolders(folder, search);
  return search.TakeFound();
}
