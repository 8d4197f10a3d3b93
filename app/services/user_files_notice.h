#pragma once

#include <string>

// The message of an installed program whose user files cannot be written or made (a read-only
// home, a full disk): `path` is the first folder or file that failed. The program goes on with
// what it could read; what it would write is not saved, and nothing is written elsewhere.
std::string UnwritableUserFilesText(const std::string& path);
