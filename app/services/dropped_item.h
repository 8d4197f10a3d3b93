#pragma once

#include <string>

// What a file or folder dropped onto the main window asks for.
struct DroppedItem {
  enum class Kind {
    Refused,  // nothing the window opens: another file, a name that is not there, no path
    Replay,   // a replay file (a name ending in ".w3g", any letter case): it is analysed
    Folder,   // a folder: the file list shows it
  };
  Kind kind = Kind::Refused;
  std::string path;  // the path's bytes as dropped (empty for Refused)
};

// The request of the local path `path` (bytes) dropped onto the window. A link counts as what
// it leads to.
DroppedItem ReadDroppedItem(const std::string& path);
