#pragma once

#include <string>
#include <vector>

// Starts other programs (the game). The program uses SystemProgramStarter; tests record what
// would be started.
class ProgramStarter {
 public:
  virtual ~ProgramStarter() = default;
  // Starts `arguments[0]` with `arguments` in the folder `folder` and does not wait for it.
  // Returns 0 once it runs, else the system's error number of why it did not start.
  virtual int Start(const std::vector<std::string>& arguments, const std::string& folder) = 0;
};
