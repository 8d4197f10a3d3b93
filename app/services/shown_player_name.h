#pragma once

#include <string>
#include <string_view>

#include "vantrel.h"

// What the pages call a player. A game may hold players without a name (a ladder game of the
// older versions hides some): they are players all the same, with every figure, and every page
// names them alike.

// The player's name; for a player without one, "Игрок N" (in the program's language) with N the
// player's id.
std::string ShownPlayerName(const PlayerRecord& player);

// Whether the game gave the player no name.
bool IsNameless(const PlayerRecord& player);

// A text the library made of an entry of `player` ("0:05:07.250 Alder           1 ..."): for a
// player without a name, the blank name column after the time gets the shown name. Other texts
// come back as they are.
std::string WithShownName(std::string_view text, const PlayerRecord& player);
