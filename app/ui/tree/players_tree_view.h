#pragma once

#include <QPixmap>
#include <QTreeView>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "services/players_tree.h"

class PlayersTreeDelegate;
class QAction;
class QMenu;
class QStandardItem;
class QStandardItemModel;

// The tree of the tab "Игроки": a node per player with the player's values and what the player
// produced, each drawn with its 32 x 32 picture unless "Вид: только текст" is ticked. Its context
// menu expands and collapses every node and switches the text-only view.
class PlayersTreeView : public QTreeView {
  Q_OBJECT

 public:
  // The icon of an object id from the game data; a null pixmap when there is none.
  using IconSource = std::function<QPixmap(const std::string& objectId)>;

  explicit PlayersTreeView(QWidget* parent = nullptr);

  // The 24 start-up pictures in their start-up order (copied; pixmaps share their data).
  void setPictures(std::span<const QPixmap> pictures);
  // Where the icons of objects come from; asked once per object of a tree, when it is filled.
  void setIconSource(IconSource source) { iconSource_ = std::move(source); }

  // Shows `tree` (kept: the export writes it out).
  void fill(PlayersTree tree);
  // Empties the tree.
  void clear();

  const PlayersTree& tree() const { return tree_; }
  QStandardItemModel* treeModel() const { return model_; }
  PlayersTreeDelegate* delegate() const { return delegate_; }
  QMenu* contextMenu() const { return menu_; }
  QAction* expandAllAction() const { return expandAll_; }
  QAction* collapseAllAction() const { return collapseAll_; }
  QAction* textOnlyAction() const { return textOnly_; }
  bool textOnly() const;

 private:
  QStandardItem* itemOf(const TreeNode& node, std::map<std::string, QPixmap>& icons);
  QPixmap pictureOf(int index) const;
  void setTextOnly(bool on);

  PlayersTree tree_;
  std::vector<QPixmap> pictures_;
  IconSource iconSource_;
  QStandardItemModel* model_ = nullptr;
  PlayersTreeDelegate* delegate_ = nullptr;
  QMenu* menu_ = nullptr;
  QAction* expandAll_ = nullptr;
  QAction* collapseAll_ = nullptr;
  QAction* textOnly_ = nullptr;
};
