#pragma once

#include <string>
#include <vector>

#include "vantrel.h"

struct ActionWalk;
struct CLog;

// The tree of the tab "Игроки": one node per player with the player's values and what the
// player produced. It is a value of its own (texts and ids copied), valid after the parser's
// result is released.

// The start-up pictures the tree uses.
inline constexpr int kTreePlayerPicture = 1;
inline constexpr int kTreeValuePicture = 22;
inline constexpr int kTreeHeroesPicture = 10;
inline constexpr int kTreeUnitsPicture = 14;
inline constexpr int kTreeUpgradesPicture = 15;
inline constexpr int kTreeSpellsPicture = 12;
inline constexpr int kTreeItemsPicture = 11;
inline constexpr int kTreeBuildingsPicture = 8;
// What a node without a picture, and an object without an icon, show.
inline constexpr int kTreeNoPicture = 13;

// One node: its text, the start-up picture it shows (-1 for none), and for the node of an
// object the object's id, whose icon the node shows when the game data has one.
struct TreeNode {
  std::string text;
  int picture = -1;
  std::string objectId;
  std::vector<TreeNode> children;
};

struct PlayersTree {
  std::vector<TreeNode> players;
  bool empty() const { return players.empty(); }
};

// The tree of a full analysis: a node for every used human slot that is not an observer's and
// whose player has a name, in slot order, with its thirteen children. The counts come from the
// walk over the same result; object names from `itemName` (the library's GetItemNameByID; when
// it is null, the names the walk got, else the ids). `info` must still be held by the library.
// Writes the tree's progress lines to `log`.
PlayersTree BuildPlayersTree(const GeneralInfo& info, const ActionWalk& walk,
                             GetItemNameByIDFunc itemName, CLog* log = nullptr);

// The tree as lines of text: one per node in tree order, indented by one tab per level below
// the players.
std::vector<std::string> TreeLines(const PlayersTree& tree);
