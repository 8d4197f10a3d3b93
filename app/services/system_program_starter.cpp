/*
 * Passes the arguments and folder unchanged to the platform's detached start and returns its
 * result.
 */
#include "system_program_starter.h"

#include "platform/process_start.h"

int SystemProgramStarter::Start(const std::vector<std::string>& arguments,
                                const std::string& folder) {
  return platform::StartDetached(arguments, folder);
}
