#pragma once

#include "program_starter.h"

// Starts programs for real, detached from this one (platform::StartDetached).
class SystemProgramStarter : public ProgramStarter {
 public:
  int Start(const std::vector<std::string>& arguments, const std::string& folder) override;
};
