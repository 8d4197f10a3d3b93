#pragma once

#include <string>

// What a file dialog is asked.
struct FileChoice {
  std::string caption;        // the dialog's title; empty: the system's own
  std::string filterName;     // the name of the one filter ("w3g")
  std::string filterPattern;  // its wildcard ("*.w3g")
  std::string allFilesName;   // when not empty, a second filter of that name for every file
  std::string defaultSuffix;  // for saving: added to a name typed without one ("fav"); or empty
  std::string start;          // the folder (or file) the dialog starts at; empty: its own choice
};

// Where the program asks the user for a file to open or to save: the window shows a file
// dialog, tests answer with a path of their own.
class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // An existing file to open (bytes of its path), or empty when the user cancelled.
  virtual std::string ChooseFileToOpen(const FileChoice& choice) = 0;
  // A file to write (bytes of its path; it need not exist), or empty when the user cancelled.
  // A dialog asks before it names an existing file.
  virtual std::string ChooseFileToSave(const FileChoice& choice) = 0;
};
