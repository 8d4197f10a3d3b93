#pragma once

#include <string>

namespace platform {

// Whether the block device `device` ("/dev/sdb1", a link to one, or a partition of a removable
// disk) is a removable medium (a card reader, a floppy, a stick that reports itself as one).
// False for anything that is no block device of this machine (network shares, "tmpfs", ...).
bool IsRemovableDevice(const std::string& device);

}  // namespace platform
