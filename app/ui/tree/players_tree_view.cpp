/*
 * Shows a PlayersTree as a QStandardItemModel with one root row per player and children nested as
 * in the tree, drawn by PlayersTreeDelegate. Each node's picture is its object's icon from the
 * icon source when there is one, and otherwise one of the start-up pictures given to setPictures.
 * The tree itself is kept after fill, and the context menu's text-only action switches the
 * delegate and lays the rows out again.
 */
#include "tree/players_tree_view.h"

#include <QAction>
#include <QMenu>
#include <QStandardItemModel>

#include "tree/players_tree_delegate.h"

PlayersTreeView::PlayersTreeView(QWidget* parent)
    : QTreeView(parent),
      model_(new QStandardItemModel(this)),
      delegate_(new PlayersTreeDelegate(this)),
      menu_(new QMenu(this)) {
  setModel(model_);
  setItemDelegate(delegate_);
  setHeaderHidden(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Row heights differ between the picture and text-only views, so each row is measured on its
  // own.
  setUniformRowHeights(false);

  expandAll_ = menu_->addAction(tr("Развернуть все"), this, &QTreeView::expandAll);
  collapseAll_ = menu_->addAction(tr("Свернуть все"), this, &QTreeView::collapseAll);
  textOnly_ = menu_->addAction(tr("Вид: только текст"));
  textOnly_->setCheckable(true);
  connect(textOnly_, &QAction::toggled, this, &PlayersTreeView::setTextOnly);

  setContextMenuPolicy(Qt::CustomContextMenu);
  // The request comes in viewport coordinates, so the menu's position is mapped through the
  // viewport.
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& position) { menu_->popup(viewport()->mapToGlobal(position)); });
}

void PlayersTreeView::setPictures(std::span<const QPixmap> pictures) {
  pictures_.assign(pictures.begin(), pictures.end());
}

QPixmap PlayersTreeView::pictureOf(int index) const {
  // A node without a picture shows the picture of the undefined.
  if (index < 0) index = kTreeNoPicture;
  // An index past the pictures set, or any index before setPictures, gives a null pixmap.
  return static_cast<size_t>(index) < pictures_.size() ? pictures_[static_cast<size_t>(index)]
                                                       : QPixmap();
}

QStandardItem* PlayersTreeView::itemOf(const TreeNode& node,
                                       std::map<std::string, QPixmap>& icons) {
  auto* item = new QStandardItem(QString::fromStdString(node.text));
  QPixmap picture;
  // The icons map lives for one fill, so each object id is asked of the source at most once per
  // tree, a null answer included.
  if (!node.objectId.empty() && iconSource_) {
    auto known = icons.find(node.objectId);
    if (known == icons.end())
      known = icons.emplace(node.objectId, iconSource_(node.objectId)).first;
    picture = known->second;
  }
  // No id, no source or a null icon falls back to the node's start-up picture.
  if (picture.isNull()) picture = pictureOf(node.picture);
  item->setData(picture, PlayersTreeDelegate::kPictureRole);
  for (const TreeNode& child : node.children)
    item->appendRow(itemOf(child, icons));
  return item;
}

void PlayersTreeView::fill(PlayersTree tree) {
  // The model is emptied before the tree is replaced, and every fill rebuilds all items from
  // scratch.
  model_->clear();
  tree_ = std::move(tree);
  std::map<std::string, QPixmap> icons;
  for (const TreeNode& player : tree_.players)
    model_->appendRow(itemOf(player, icons));
}

void PlayersTreeView::clear() {
  model_->clear();
  tree_ = PlayersTree();
}

bool PlayersTreeView::textOnly() const {
  return delegate_->textOnly();
}

void PlayersTreeView::setTextOnly(bool on) {
  delegate_->setTextOnly(on);
  // The rows change their heights with the way they are drawn.
  doItemsLayout();
  viewport()->update();
}
