// The players tree of the tab "Игроки" on the offscreen platform, filled from hand-made results.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QStandardItemModel>
#include <cstring>

#include "services/action_walk.h"
#include "services/players_tree.h"
#include "support/hand_made_game.h"
#include "support/offscreen_application.h"
#include "tree/players_tree_delegate.h"
#include "tree/players_tree_view.h"

namespace {

using testsupport::At;
using testsupport::HandMadeGame;

const char* ObjectName(const GeneralInfo*, const char* id) {
  // Only the footman has a name; every other id is shown as it is.
  return std::strcmp(id, "hfoo") == 0 ? "Footman" : id;
}

// The start-up pictures: picture i is a plain square of a colour of its own.
QColor PictureColour(int index) {
  // Red rises by 9 per index while green falls by 9, and blue switches between 128 and 188. The 24
  // colours therefore differ; for example, picture 13 is (137, 123, 188).
  return QColor(20 + index * 9, 240 - index * 9, 128 + (index % 2) * 60);
}
std::vector<QPixmap> Pictures() {
  std::vector<QPixmap> pictures;
  for (int i = 0; i < 24; ++i) {
    QPixmap picture(16, 16);  // drawn stretched to 32 x 32
    picture.fill(PictureColour(i));
    pictures.push_back(picture);
  }
  return pictures;
}
// The footman icon's red value of 10 is below the smallest picture red of 20, so it never matches
// a picture colour.
const QColor kFootmanIcon(10, 200, 30);

class PlayersTreeViewTest : public ::testing::Test {
 protected:
  // One offscreen application serves every test in the suite.
  static void SetUpTestSuite() { testsupport::StartOffscreenApplication(); }

  void SetUp() override {
    // Watcher on team 12 gets no node, so the model has two top rows.
    game_.Player(1, "Alder").Player(2, "Brisk", 1).Player(3, "Watcher", 12);
    // Two trained footmen make "Footman: 2". The hero Hpal, which ObjectName does not name, shows
    // as its id.
    game_.Ability(1, At(0, 1, 0), VANTREL_EVENT_TRAIN_UNIT, "hfoo")
        .Ability(1, At(0, 1, 2), VANTREL_EVENT_TRAIN_UNIT, "hfoo")
        .Ability(1, At(0, 2, 0), VANTREL_EVENT_SUMMON_HERO, "Hpal");
    GeneralInfo& info = game_.Info();
    const ActionWalk walk = WalkActions(info, ActionWalkNames{nullptr, &ObjectName});
    tree_ = BuildPlayersTree(info, walk, &ObjectName);

    const std::vector<QPixmap> pictures = Pictures();
    view_.setPictures(pictures);
    // The game data has an icon of the footman only.
    view_.setIconSource([](const std::string& id) {
      if (id != "hfoo") return QPixmap();
      QPixmap icon(64, 64);
      icon.fill(kFootmanIcon);
      return icon;
    });
    view_.resize(400, 900);
  }

  // Each row is looked up under the index before it. For example, {0, 7, 0} is the first child of
  // Alder's units group.
  QModelIndex Index(std::initializer_list<int> rows) const {
    QModelIndex index;
    for (const int row : rows)
      index = view_.treeModel()->index(row, 0, index);
    return index;
  }
  // Showing the view and processing events lays it out and paints it before the viewport is
  // grabbed.
  QImage Grab() {
    view_.show();
    QApplication::processEvents();
    return view_.viewport()->grab().toImage();
  }
  // The colour at a point of the grab inside the node's rectangle.
  QColor ColourAt(const QImage& image, const QModelIndex& index, QPoint offset) const {
    // The offset is counted from the top-left corner of the node's visual rectangle.
    return image.pixelColor(view_.visualRect(index).topLeft() + offset);
  }

  HandMadeGame game_;
  PlayersTree tree_;
  PlayersTreeView view_;
};

TEST_F(PlayersTreeViewTest, FillShowsTheNodesOfTheTree) {
  view_.fill(tree_);
  QStandardItemModel& model = *view_.treeModel();
  ASSERT_EQ(model.rowCount(), 2);
  EXPECT_EQ(model.index(0, 0).data().toString(), "Alder");
  EXPECT_EQ(model.index(1, 0).data().toString(), "Brisk");
  ASSERT_EQ(model.rowCount(Index({0})), 13);
  // No race is set in this game, so the first value node reads "Undefined".
  EXPECT_EQ(Index({0, 0}).data().toString(), "Раса: Undefined");
  EXPECT_EQ(Index({0, 6}).data().toString(), "Герои");
  EXPECT_EQ(Index({0, 6, 0}).data().toString(), "Hpal");
  EXPECT_EQ(Index({0, 7}).data().toString(), "Юниты");
  EXPECT_EQ(Index({0, 7, 0}).data().toString(), "Footman: 2");
  EXPECT_EQ(Index({0, 12}).data().toString(), "Статистика действий");
  EXPECT_EQ(model.rowCount(Index({1, 7})), 0);
  EXPECT_EQ(view_.tree().players.size(), 2u);

  // clear empties both the model and the tree the view keeps.
  view_.clear();
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_TRUE(view_.tree().empty());
}

TEST_F(PlayersTreeViewTest, NodesCarryTheirPicturesOrTheIconsOfTheirObjects) {
  view_.fill(tree_);
  const auto colourOf = [](const QModelIndex& index) {
    // Reads the pixmap from the delegate's picture role and takes its top-left pixel. Since every
    // picture is a single colour, that pixel is its colour.
    return index.data(PlayersTreeDelegate::kPictureRole)
        .value<QPixmap>()
        .toImage()
        .pixelColor(0, 0);
  };
  // Alder's node uses picture 1, its fourth value node 22, and the heroes, units and buildings
  // groups 10, 14 and 8.
  EXPECT_EQ(colourOf(Index({0})), PictureColour(1));
  EXPECT_EQ(colourOf(Index({0, 3})), PictureColour(22));
  EXPECT_EQ(colourOf(Index({0, 6})), PictureColour(10));
  EXPECT_EQ(colourOf(Index({0, 7})), PictureColour(14));
  EXPECT_EQ(colourOf(Index({0, 11})), PictureColour(8));
  EXPECT_EQ(colourOf(Index({0, 7, 0})), kFootmanIcon);
  // A hero without an icon and the node without a picture show the picture of the undefined.
  EXPECT_EQ(colourOf(Index({0, 6, 0})), PictureColour(13));
  EXPECT_EQ(colourOf(Index({0, 12})), PictureColour(13));
}

TEST_F(PlayersTreeViewTest, PicturesAreDrawn32PixelsSquareBesideTheText) {
  view_.fill(tree_);
  view_.expandAll();
  const QImage image = Grab();
  const QModelIndex footman = Index({0, 7, 0});
  // The row must be at least 32 pixels high to hold the square.
  ASSERT_GE(view_.visualRect(footman).height(), 32);
  // The icon fills the square from the node's corner to 31, 31, and not beyond.
  EXPECT_EQ(ColourAt(image, footman, {0, 0}), kFootmanIcon);
  EXPECT_EQ(ColourAt(image, footman, {31, 31}), kFootmanIcon);
  // The icon's colour ends at column 31, so column 33 already lies outside the square.
  EXPECT_NE(ColourAt(image, footman, {33, 16}), kFootmanIcon);
  EXPECT_EQ(ColourAt(image, Index({1}), {16, 16}), PictureColour(1));
  EXPECT_EQ(ColourAt(image, Index({0, 12}), {5, 5}), PictureColour(13));

  // The text starts 35 pixels to the right: dark pixels of the text lie beyond, none between
  // the square and that column.
  const QRect rect = view_.visualRect(Index({0}));
  // Looks for any pixel with lightness below 100 between the given columns, in rows 2 to 29 of
  // Alder's row.
  const auto darkIn = [&](int left, int right) {
    for (int x = rect.left() + left; x < rect.left() + right; ++x) {
      for (int y = rect.top() + 2; y < rect.top() + 30; ++y) {
        if (image.pixelColor(x, y).lightness() < 100) return true;
      }
    }
    return false;
  };
  // Columns 32 to 34 stay free of text, while columns 35 to 119 hold the dark pixels of the name.
  EXPECT_FALSE(darkIn(32, 35));
  EXPECT_TRUE(darkIn(35, 120));
}

TEST_F(PlayersTreeViewTest, TheTextOnlyViewDrawsNoPictures) {
  view_.fill(tree_);
  view_.expandAll();
  EXPECT_EQ(view_.textOnlyAction()->text(), "Вид: только текст");
  EXPECT_TRUE(view_.textOnlyAction()->isCheckable());
  EXPECT_FALSE(view_.textOnlyAction()->isChecked());

  // The action is checkable, so one trigger turns the text-only view on and a second turns it off.
  view_.textOnlyAction()->trigger();
  EXPECT_TRUE(view_.textOnly());
  const QImage image = Grab();
  const QModelIndex footman = Index({0, 7, 0});
  // Without pictures, rows shrink below 32 pixels.
  EXPECT_LT(view_.visualRect(footman).height(), 32);
  // Across the 32 columns where a picture would be drawn, row 2 shows neither the footman icon nor
  // the player picture.
  for (int x = 0; x < 32; ++x) {
    EXPECT_NE(ColourAt(image, footman, {x, 2}), kFootmanIcon);
    EXPECT_NE(ColourAt(image, Index({0}), {x, 2}), PictureColour(1));
  }

  view_.textOnlyAction()->trigger();
  EXPECT_FALSE(view_.textOnly());
  EXPECT_EQ(ColourAt(Grab(), footman, {16, 16}), kFootmanIcon);
}

TEST_F(PlayersTreeViewTest, TheMenuExpandsAndCollapsesEveryNode) {
  view_.fill(tree_);
  // The context menu holds exactly these three actions, in this order.
  EXPECT_EQ(view_.contextMenu()->actions(),
            (QList<QAction*>{view_.expandAllAction(), view_.collapseAllAction(),
                             view_.textOnlyAction()}));
  EXPECT_EQ(view_.expandAllAction()->text(), "Развернуть все");
  EXPECT_EQ(view_.collapseAllAction()->text(), "Свернуть все");

  view_.expandAllAction()->trigger();
  // Expanding all opens the nested groups as well as the players, and collapsing all closes them
  // again.
  for (const QModelIndex& index : {Index({0}), Index({1}), Index({0, 6}), Index({0, 7})})
    EXPECT_TRUE(view_.isExpanded(index));
  view_.collapseAllAction()->trigger();
  for (const QModelIndex& index : {Index({0}), Index({1}), Index({0, 6}), Index({0, 7})})
    EXPECT_FALSE(view_.isExpanded(index));
}

}  // namespace
