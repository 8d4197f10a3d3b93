#pragma once

#include <string_view>

#include "vantrel.h"

// How the texts a parse made (GeneralInfo.Texts, one per entry that has one, in list order) pair
// with the entries of the action list.

// Whether the library makes a text of `action`: of every leave and chat entry, and of every
// command but those it names as having none.
bool HasMadeText(const ActionRecord& action);

// Whether `text` begins with `time` as the library writes it, "0:05:07.250 ".
bool BeginsWithTime(std::string_view text, const GameTime& time);
