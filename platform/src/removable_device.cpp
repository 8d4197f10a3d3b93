#include "platform/removable_device.h"

#include <limits.h>
#include <stdlib.h>

#include "platform/file_open.h"

namespace platform {

namespace {

// The flag file of the kernel holds "1\n" for a removable medium.
bool FlagIsSet(const std::string& path) {
  std::string text;
  if (ReadFileBounded(path, 16, text) != FileRead::Ok) return false;
  return !text.empty() && text[0] == '1';
}

}  // namespace

bool IsRemovableDevice(const std::string& device) {
  if (device.rfind("/dev/", 0) != 0) return false;
  char resolved[PATH_MAX];
  if (realpath(device.c_str(), resolved) == nullptr) return false;
  const std::string path = resolved;
  const std::string name = path.substr(path.rfind('/') + 1);
  if (name.empty() || name == "." || name == "..") return false;
  // A whole disk has the flag itself; a partition's is that of the disk it belongs to.
  const std::string block = "/sys/class/block/" + name;
  return FlagIsSet(block + "/removable") || FlagIsSet(block + "/../removable");
}

}  // namespace platform
