#pragma once

#include <string>
#include <string_view>

// Saving bytes under a name the user chose in a save dialog (which asked before it named an
// existing file). The bytes are written in full to a new file beside the target first and only
// then put in its place, so a save that fails leaves the target as it was. The file the user
// chose is the only one ever replaced: the temporary name is made new (never one that exists),
// and a target that appears after the dialog while nothing stood there is not replaced either.

enum class ChosenFileSave {
  Saved,
  NotRegular,  // the chosen name is a folder or another file that is not a regular file
  Failed,      // the file could not be written (no permission, no room, the folder is missing)
};

ChosenFileSave SaveChosenFile(const std::string& path, std::string_view bytes);
