#pragma once

#include <string>
#include <vector>

// One file found by the finder.
struct FileRecord {
  std::string Name;    // the file name, without its folder
  std::string Folder;  // its folder, ending in '/'
};

// The label of the window that runs a search: the finder shows in it the folder it enters, and
// its tag is the stop mark (kStopTag asks the finder to stop).
class FinderLabel {
 public:
  static constexpr int kStopTag = 100;

  virtual ~FinderLabel() = default;
  virtual int Tag() const = 0;
  // Sets the label's caption and hint to the folder being searched.
  virtual void ShowFolder(const std::string& folder) = 0;
  // Lets the window handle its pending events (repaint, a press of its stop button).
  virtual void ProcessPendingEvents() = 0;
  // `folder` could not be read (`error` is the system's error number); the search goes on.
  virtual void CannotRead(const std::string& folder, int error) = 0;
};

// The label of a search that shows nothing and is never stopped: a folder that cannot be read
// gives what could be read of it, without a word.
class SilentFinderLabel : public FinderLabel {
 public:
  int Tag() const override { return 0; }
  void ShowFolder(const std::string&) override {}
  void ProcessPendingEvents() override {}
  void CannotRead(const std::string&, int) override {}
};

// Every file in `folder` whose name matches `mask` (a wildcard, letter case ignored), and with
// `recursive` those of every folder below it: the matches of a folder first, then those of its
// sub-folders in the order in which the system lists them. Folders are never results. A stop
// takes effect at the next folder the search enters; what was found until then is returned.
// A folder that cannot be listed is reported to the label and gives what could be read of it; a
// folder reached again through a link is not searched twice. The memory held does not grow with
// the depth of the tree beyond one small entry per folder.
std::vector<FileRecord> FindFiles(const std::string& folder, const std::string& mask,
                                  FinderLabel& label, bool recursive);
