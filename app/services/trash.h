#pragma once

#include <string>

// The desktop's trash, from where the user can restore what the program put there. The program
// uses DesktopTrash; tests record what would go.
class Trash {
 public:
  virtual ~Trash() = default;
  // Moves the file `path` (its bytes as the file system has them) to the trash. False when it
  // stays where it was.
  virtual bool MoveToTrash(const std::string& path) = 0;
};
