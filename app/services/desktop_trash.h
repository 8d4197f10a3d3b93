#pragma once

#include <string>

#include "trash.h"

// The trash of the freedesktop.org desktops (~/.local/share/Trash, or the trash folder of the
// file's own volume), through QFile::moveToTrash.
//
// Qt takes file names as text: a name whose bytes are no UTF-8 would reach Qt as another name
// (with U+FFFD in place of the bytes), which is either missing or, worse, a different file. Such
// a file is first renamed within its folder to that shown name (made unique, never replacing a
// file) and trashed under it; it goes back to its own name when the trash refuses it. A folder
// path that is no UTF-8 is refused.
class DesktopTrash : public Trash {
 public:
  bool MoveToTrash(const std::string& path) override;
};
