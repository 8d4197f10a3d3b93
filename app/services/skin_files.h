#pragma once

#include <string>
#include <vector>

// The skins of the program: the style sheets "Skin/<name>.qss" of the program folder.

// The skin folder below the program folder.
inline constexpr char kSkinFolder[] = "Skin/";
inline constexpr char kSkinExtension[] = ".qss";

// The names of the skins in the skin folder of `programFolderSlash`, sorted by their bytes. Only
// regular files (or links to them) count; an unreadable or missing folder gives none.
std::vector<std::string> ListSkins(const std::string& programFolderSlash);

// Reads the style sheet of the skin `name` into `sheet`. False (and `sheet` empty) when the file
// is missing, unreadable, no regular file or larger than a skin can be.
bool ReadSkinSheet(const std::string& programFolderSlash, const std::string& name,
                   std::string& sheet);
