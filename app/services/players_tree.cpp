/*
 * Builds the "Игроки" tree from a parsed replay and the per-player tallies of an action walk.
 * BuildPlayersTree picks the slots that hold a playing human and hands each one to a single
 * TreeBuilder. The builder puts six value lines, six object groups and a statistics node under a
 * player node, and TreeLines flattens the tree into tab-indented text. The builder holds only
 * references to the replay info and the walk, so both must live while the tree is built.
 */
#include "players_tree.h"

#include <QCoreApplication>
#include <QString>

#include "action_walk.h"
#include "analysis_tables.h"
#include "gamedata/replay_format.h"
#include "gamedata/times_in_game.h"
#include "program_log.h"
#include "shown_player_name.h"
#include "translation.h"

namespace {

class TreeBuilder {
 public:
  TreeBuilder(const GeneralInfo& info, const ActionWalk& walk, GetItemNameByIDFunc itemName,
              CLog* log)
      : info_(info), times_(info), walk_(walk), itemName_(itemName), log_(log) {}

  // The value lines come first in a fixed order, then the groups, so every player node gets the
  // same thirteen children.
  TreeNode Player(const SlotRecord& slot, const PlayerRecord& player) {
    TreeNode node{ShownPlayerName(player), kTreePlayerPicture, {}, {}};
    const GameTime timeInGame = times_.Of(player);
    const auto value = [&](std::string text) {
      node.children.push_back({std::move(text), kTreeValuePicture, {}, {}});
    };
    // A value's caption and the value, put together in the program's language.
    const auto caption = [&](const char* text, const std::string& shown) {
      // The text is translated first and its %1 filled afterwards by Qt, so a translation can
      // place the value where it wants.
      value(QCoreApplication::translate("PlayersTree", text)
                .arg(QString::fromStdString(shown))
                .toStdString());
    };
    caption(QT_TRANSLATE_NOOP("PlayersTree", "Раса: %1"), std::string(RaceText(slot.Race)));
    // Teams are shown counted from 1: TeamNumber 0 appears as "Команда: 1".
    caption(QT_TRANSLATE_NOOP("PlayersTree", "Команда: %1"), std::to_string(slot.TeamNumber + 1));
    caption(QT_TRANSLATE_NOOP("PlayersTree", "Время в игре: %1"), ChatTime(timeInGame));
    caption(QT_TRANSLATE_NOOP("PlayersTree", "Handicap: %1"), std::to_string(slot.PlayerHandicap));
    caption(QT_TRANSLATE_NOOP("PlayersTree", "APM: %1"),
            std::to_string(ActionsPerMinute(player.ActionsTotal, timeInGame)));
    caption(QT_TRANSLATE_NOOP("PlayersTree", "Действий: %1"), std::to_string(player.ActionsTotal));

    const PlayerTally& tally = walk_.Tally(player.PlayerID);
    LogPrintf(log_, "Tree hero...\n");
    node.children.push_back(
        Group(QT_TRANSLATE_NOOP("PlayersTree", "Герои"), kTreeHeroesPicture, tally.heroes, false));
    LogPrintf(log_, "Tree units.\n");
    node.children.push_back(
        Group(QT_TRANSLATE_NOOP("PlayersTree", "Юниты"), kTreeUnitsPicture, tally.units, true));
    LogPrintf(log_, "Tree upgrades...\n");
    node.children.push_back(Group(QT_TRANSLATE_NOOP("PlayersTree", "Исследования/улучшения"),
                                  kTreeUpgradesPicture, tally.upgrades, true));
    LogPrintf(log_, "Tree spells...\n");
    node.children.push_back(Group(QT_TRANSLATE_NOOP("PlayersTree", "Изучено заклинаний"),
                                  kTreeSpellsPicture, tally.spells, true));
    LogPrintf(log_, "Buy items...\n");
    node.children.push_back(Group(QT_TRANSLATE_NOOP("PlayersTree", "Куплено предметов"),
                                  kTreeItemsPicture, tally.items, true));
    LogPrintf(log_, "Tree buildings...\n");
    node.children.push_back(Group(QT_TRANSLATE_NOOP("PlayersTree", "Построено"),
                                  kTreeBuildingsPicture, tally.buildings, true));
    // Has no picture and no children.
    node.children.push_back({TrText("PlayersTree", "Статистика действий"), -1, {}, {}});
    LogPrintf(log_, "Tree done...\n");
    return node;
  }

 private:
  // Each object becomes a child that carries its id, so its icon can be found. With counted set, a
  // unit built 3 times reads "name: 3".
  TreeNode Group(const char* title, int picture, const CountedList& list, bool counted) {
    TreeNode group{TrText("PlayersTree", title), picture, {}, {}};
    for (const CountedObject& object : list.items()) {
      std::string text = NameOf(object.id);
      if (counted) text += ": " + std::to_string(object.count);
      group.children.push_back({std::move(text), kTreeNoPicture, object.id, {}});
    }
    return group;
  }

  // The library's name; without the library the one the walk got, else the id.
  std::string NameOf(const std::string& id) const {
    // The library lookup is tried first; a null answer falls through to the walk's names and,
    // last, to the raw id.
    const char* name = itemName_ != nullptr ? itemName_(&info_, id.c_str()) : nullptr;
    if (name != nullptr) return name;
    const auto named = walk_.objectNames.find(id);
    return named != walk_.objectNames.end() ? named->second : id;
  }

  const GeneralInfo& info_;
  const TimesInGame times_;
  const ActionWalk& walk_;
  GetItemNameByIDFunc itemName_;
  CLog* log_;
};

}  // namespace

PlayersTree BuildPlayersTree(const GeneralInfo& info, const ActionWalk& walk,
                             GetItemNameByIDFunc itemName, CLog* log) {
  PlayersTree tree;
  TreeBuilder builder(info, walk, itemName, log);
  // The observers' team number depends on the game's version and build, so it is taken once per
  // replay.
  const uint8_t observers = vantrel::ObserverTeam(info.GameVersion, info.BuildNumber);
  // A null slot array gives an empty tree.
  for (int32_t i = 0; info.Slots != nullptr && i < info.SlotRecordCount; ++i) {
    const SlotRecord& slot = info.Slots[i];
    // Open and closed slots hold nobody, whatever their other fields say.
    if (slot.SlotStatus != 2 || !slot.IsHuman || slot.TeamNumber == observers) continue;
    const PlayerRecord* player = vantrel::PlayerOf(info, slot.PlayerID);
    // A used slot without a matching player record is skipped.
    if (player == nullptr) continue;
    tree.players.push_back(builder.Player(slot, *player));
  }
  return tree;
}

namespace {

// Depth-first: a node's line comes before its children's, each one tab deeper, so a hero under
// "Герои" under a player gets two tabs.
void AddLines(const TreeNode& node, int level, std::vector<std::string>& lines) {
  lines.push_back(std::string(static_cast<size_t>(level), '\t') + node.text);
  for (const TreeNode& child : node.children)
    AddLines(child, level + 1, lines);
}

}  // namespace

std::vector<std::string> TreeLines(const PlayersTree& tree) {
  std::vector<std::string> lines;
  for (const TreeNode& player : tree.players)
    AddLines(player, 0, lines);
  return lines;
}
