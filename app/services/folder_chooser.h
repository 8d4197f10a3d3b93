#pragma once

#include <string>

// Where the program asks the user for a folder: the window shows a folder dialog, tests answer
// with a folder of their own.
class FolderChooser {
 public:
  virtual ~FolderChooser() = default;
  // Asks for a folder under the title `caption`, starting at `start`. The folder chosen (bytes of
  // its path), or empty when the user cancelled.
  virtual std::string ChooseFolder(const std::string& caption, const std::string& start) = 0;
};
