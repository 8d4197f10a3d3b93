#pragma once

#include <string>

// A file: URL of a path that keeps every byte of it: bytes other than letters, digits, "-", ".",
// "_", "~" and "/" are percent-encoded, so a name that is no UTF-8 reaches the desktop as it is.
std::string FileUrlOf(const std::string& path);
