#pragma once

#include <string>

// Puts the skin `name` of the program folder `programFolderSlash` ("Skin/<name>.qss") on the whole
// application at once. False, with the look left as it was, when the skin cannot be read.
bool ApplySkin(const std::string& programFolderSlash, const std::string& name);
