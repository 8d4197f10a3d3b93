// The players tree of the tab "Игроки" built from hand-made results and the walk over them.
#include "services/players_tree.h"

#include <gtest/gtest.h>

#include <cstring>

#include "gamedata/log.h"
#include "services/action_walk.h"
#include "support/hand_made_game.h"
#include "support/temp_dir.h"

namespace {

using testsupport::At;
using testsupport::HandMadeGame;

// Names three ids and returns any other id unchanged. That is why Rhme, AHhb, tsct and halt appear
// in the expected lines under their ids.
const char* ObjectName(const GeneralInfo*, const char* id) {
  if (std::strcmp(id, "hfoo") == 0) return "Footman";
  if (std::strcmp(id, "Hpal") == 0) return "Paladin";
  if (std::strcmp(id, "hbar") == 0) return "Barracks";
  return id;
}

// Passes ObjectName to the walk as its second name function and to BuildPlayersTree as the
// library. log is optional; only the logging test passes one.
PlayersTree TreeOf(HandMadeGame& game, CLog* log = nullptr) {
  GeneralInfo& info = game.Info();
  const ActionWalk walk = WalkActions(info, ActionWalkNames{nullptr, &ObjectName});
  return BuildPlayersTree(info, walk, &ObjectName, log);
}

std::vector<std::string> Lines(HandMadeGame& game) {
  // TreeLines flattens the tree into one line per node, indented with one tab per level, as the
  // expected lines show.
  return TreeLines(TreeOf(game));
}

// Alder (team 0) produced things; Brisk (team 1) nothing; an observer and a computer player
// have names but no node.
HandMadeGame ProducingGame() {
  HandMadeGame game;
  game.Player(1, "Alder")
      .Player(2, "Brisk", 1)
      .Player(3, "Watcher", 12)
      .Player(4, "Comp", 1, false);
  // Five trained footmen become "Footman: 5". The footmen trained by the observer and the computer
  // further down do not add to that count.
  for (int i = 0; i < 5; ++i)
    game.Ability(1, At(0, 1, i), VANTREL_EVENT_TRAIN_UNIT, "hfoo");
  // The two MAKE_UPGRADE events with Rhme count as 2, and the two hbar builds as "Barracks: 2".
  // The second SUMMON_HERO of Hpal adds no second hero node.
  game.Ability(1, At(0, 2, 0), VANTREL_EVENT_SUMMON_HERO, "Hpal")
      .Ability(1, At(0, 3, 0), VANTREL_EVENT_LEARN_SKILL, "AHhb")
      .Ability(1, At(0, 4, 0), VANTREL_EVENT_MAKE_UPGRADE, "Rhme")
      .Ability(1, At(0, 4, 1), VANTREL_EVENT_BUY_ITEM, "tsct")
      .Ability(1, At(0, 4, 2), VANTREL_EVENT_MAKE_UPGRADE, "Rhme")
      .Build(1, At(0, 5, 0), "hbar")
      .Build(1, At(0, 6, 0), "halt")
      .Build(1, At(0, 7, 0), "hbar")
      // The hero died and came back: one node.
      .Ability(1, At(0, 20, 0), VANTREL_EVENT_SUMMON_HERO, "Hpal")
      // What the observer and the computer did counts for nobody's node.
      .Ability(3, At(0, 8, 0), VANTREL_EVENT_TRAIN_UNIT, "hfoo")
      .Ability(4, At(0, 8, 0), VANTREL_EVENT_TRAIN_UNIT, "hfoo");
  GeneralInfo& info = game.Info();
  // Slots[0] and Players[0] belong to Alder, and Slots[1] and Players[1] to Brisk, as the expected
  // lines show.
  info.Slots[0].Race = 0x01;
  info.Slots[0].PlayerHandicap = 100;
  // 300 actions over ten minutes and half a second show as "APM: 30". The time shows as
  // [00:10:00], without the half second. Brisk's 0 actions give "APM: 0".
  info.Players[0].TimeInGame = At(0, 10, 0, 500);
  info.Players[0].ActionsTotal = 300;
  info.Slots[1].Race = 0x20 | 0x02;  // the first flag that is set names the race
  info.Slots[1].PlayerHandicap = 70;
  info.Players[1].TimeInGame = At(1, 2, 3);
  info.Players[1].ActionsTotal = 0;
  return game;
}

// Each player gets six value nodes, six groups and the statistics node. Team numbers show one
// higher than stored: team 0 shows as 1 and team 1 as 2. Empty groups are still listed.
TEST(PlayersTree, ThirteenChildrenPerPlayerWithNamesAndCounts) {
  HandMadeGame game = ProducingGame();
  EXPECT_EQ(Lines(game), (std::vector<std::string>{
                             "Alder",
                             "\tРаса: Human",
                             "\tКоманда: 1",
                             "\tВремя в игре: [00:10:00]",
                             "\tHandicap: 100",
                             "\tAPM: 30",
                             "\tДействий: 300",
                             "\tГерои",
                             "\t\tPaladin",
                             "\tЮниты",
                             "\t\tFootman: 5",
                             "\tИсследования/улучшения",
                             "\t\tRhme: 2",
                             "\tИзучено заклинаний",
                             "\t\tAHhb: 1",
                             "\tКуплено предметов",
                             "\t\ttsct: 1",
                             "\tПостроено",
                             "\t\tBarracks: 2",
                             "\t\thalt: 1",
                             "\tСтатистика действий",
                             "Brisk",
                             "\tРаса: Orc",
                             "\tКоманда: 2",
                             "\tВремя в игре: [01:02:03]",
                             "\tHandicap: 70",
                             "\tAPM: 0",
                             "\tДействий: 0",
                             "\tГерои",
                             "\tЮниты",
                             "\tИсследования/улучшения",
                             "\tИзучено заклинаний",
                             "\tКуплено предметов",
                             "\tПостроено",
                             "\tСтатистика действий",
                         }));
}

TEST(PlayersTree, PicturesOfTheNodesAndIdsOfTheObjects) {
  HandMadeGame game = ProducingGame();
  const PlayersTree tree = TreeOf(game);
  // Only two players get nodes; the observer and the computer get none.
  ASSERT_EQ(tree.players.size(), 2u);
  const TreeNode& alder = tree.players[0];
  EXPECT_EQ(alder.picture, kTreePlayerPicture);
  ASSERT_EQ(alder.children.size(), 13u);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(alder.children[static_cast<size_t>(i)].picture, kTreeValuePicture) << i;
  // The expected pictures of children 6 to 11, in order: heroes, units, upgrades, spells, items
  // and buildings. Their objects have no icons here, so each object carries kTreeNoPicture.
  const int groups[] = {10, 14, 15, 12, 11, 8};
  for (int i = 0; i < 6; ++i) {
    const TreeNode& group = alder.children[static_cast<size_t>(6 + i)];
    EXPECT_EQ(group.picture, groups[i]) << group.text;
    EXPECT_TRUE(group.objectId.empty());
    for (const TreeNode& object : group.children) {
      // The object's icon, or the picture of the undefined when the game data has none.
      EXPECT_EQ(object.picture, kTreeNoPicture);
      EXPECT_EQ(object.objectId.size(), 4u) << object.text;
    }
  }
  // children[7] is the units group and children[11] the buildings group, where halt follows
  // Barracks.
  EXPECT_EQ(alder.children[7].children[0].objectId, "hfoo");
  EXPECT_EQ(alder.children[11].children[1].objectId, "halt");
  // The statistics node has picture -1 and no children.
  EXPECT_EQ(alder.children[12].picture, -1);
  EXPECT_TRUE(alder.children[12].children.empty());
}

TEST(PlayersTree, PlayersInSlotOrderAndOnlyThoseInAUsedSlot) {
  HandMadeGame game;
  // The slots come in another order than the player records.
  game.Player(2, "Second", 1).Player(1, "First").Player(5, "", 0).Player(6, "Open");
  game.PlayerWithoutSlot(7, "NoSlot");
  GeneralInfo& info = game.Info();
  // A slot with status 0 counts as unused, so its player, Open, is left out. NoSlot has no slot at
  // all and is left out as well.
  info.Slots[3].SlotStatus = 0;
  std::vector<std::string> names;
  for (const TreeNode& player : TreeOf(game).players)
    names.push_back(player.text);
  // A player without a name is a player all the same.
  EXPECT_EQ(names, (std::vector<std::string>{"Second", "First", "Игрок 5"}));
}

TEST(PlayersTree, ObserversOfLaterVersionsAreTeam24) {
  HandMadeGame game;
  game.Player(1, "Alder", 12).Player(2, "Watcher", 24);
  // With GameVersion 10032, team 24 marks the observer. Watcher is dropped, while Alder on team 12
  // is a player and shows as team 13.
  game.Info().GameVersion = 10032;
  const PlayersTree tree = TreeOf(game);
  ASSERT_EQ(tree.players.size(), 1u);
  EXPECT_EQ(tree.players[0].text, "Alder");
  EXPECT_EQ(tree.players[0].children[1].text, "Команда: 13");
}

TEST(PlayersTree, NamesComeFromTheLibraryElseFromTheWalk) {
  HandMadeGame game = ProducingGame();
  GeneralInfo& info = game.Info();
  // A walk without names: the tree asks the library.
  const ActionWalk unnamedWalk = WalkActions(info, ActionWalkNames{});
  const PlayersTree named = BuildPlayersTree(info, unnamedWalk, &ObjectName);
  EXPECT_EQ(named.players[0].children[7].children[0].text, "Footman: 5");
  // Without the library the walk's names stand, and without those the ids.
  const ActionWalk namedWalk = WalkActions(info, ActionWalkNames{nullptr, &ObjectName});
  // With no library, the name recorded by the walk stands. With neither a library nor walk names,
  // the raw id "hfoo" shows.
  EXPECT_EQ(BuildPlayersTree(info, namedWalk, nullptr).players[0].children[7].children[0].text,
            "Footman: 5");
  EXPECT_EQ(BuildPlayersTree(info, unnamedWalk, nullptr).players[0].children[7].children[0].text,
            "hfoo: 5");
}

TEST(PlayersTree, IsACopyThatOutlivesTheResult) {
  HandMadeGame game = ProducingGame();
  const PlayersTree tree = TreeOf(game);
  // The game is scribbled over after the tree is built. The tree still shows Alder and hfoo, so it
  // holds its own copies of those strings.
  game.Scribble();
  EXPECT_EQ(tree.players[0].text, "Alder");
  EXPECT_EQ(tree.players[0].children[7].children[0].objectId, "hfoo");
}

TEST(PlayersTree, LogsItsProgressPerPlayer) {
  testsupport::TempDir dir;
  HandMadeGame game = ProducingGame();
  {
    CLog log(dir.File("quorvel.log").c_str());
    TreeOf(game, &log);
  }
  // Each player with a node logs seven messages in this order, so two players give fourteen. The
  // observer and the computer log nothing.
  const std::vector<std::string> perPlayer = {
      "Tree hero...\n", "Tree units.\n",       "Tree upgrades...\n", "Tree spells...\n",
      "Buy items...\n", "Tree buildings...\n", "Tree done...\n"};
  std::vector<std::string> expected = perPlayer;
  expected.insert(expected.end(), perPlayer.begin(), perPlayer.end());
  EXPECT_EQ(testsupport::LogMessages(dir.File("quorvel.log")), expected);
}

}  // namespace
