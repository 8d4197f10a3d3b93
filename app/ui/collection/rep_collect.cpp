/*
 * Builds the collection window and keeps its list in step with the library. Refresh reads the
 * library's changes, rebuilds the group tree (hidden when built) and shows the first root group.
 * ShowGroup and Search hand a ReplayList to the model through ShowReplays, which also decides the
 * replay the comment panel works on. The replay menu's commands act on the selected row and
 * refresh after a change. The import goes to the openImport callback, or else to a dialog that is
 * built on first use.
 */
#include "rep_collect.h"

#include <QAction>
#include <QActionGroup>
#include <QDialog>
#include <QFile>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "collection_comment_panel.h"
#include "collection_filter_panel.h"
#include "collection_import_widget.h"
#include "collection_list_model.h"
#include "services/collection/replay_library.h"
#include "services/desktop.h"
#include "services/game_launcher.h"
#include "services/replay_context.h"

namespace {

// The group entry a node of the tree stands for.
constexpr int kGroupRole = Qt::UserRole;

struct ViewModeItem {
  const char* title;
  CollectionViewMode mode;
};
// SetViewMode uses an action's position in the view menu as an index into this table, so the
// actions must be added in this order.
constexpr ViewModeItem kViewModes[] = {
    {QT_TRANSLATE_NOOP("TRepCollect", "Подробный"), CollectionViewMode::Detailed},
    {QT_TRANSLATE_NOOP("TRepCollect", "Средний"), CollectionViewMode::Medium},
    {QT_TRANSLATE_NOOP("TRepCollect", "Минимальный"), CollectionViewMode::Minimal},
};

}  // namespace

TRepCollect::TRepCollect(CollectionWindowServices services, CollectionPictures pictures,
                         QWidget* parent)
    : QMainWindow(parent, Qt::Window), services_(std::move(services)) {
  setObjectName("RepCollect");
  setWindowTitle(tr("Коллекция реплеев"));
  resize(800, 600);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  groupTree_ = new QTreeWidget(central);
  groupTree_->setObjectName("groupTree");
  groupTree_->setHeaderHidden(true);
  groupTree_->hide();
  connect(groupTree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    // The node's data holds the group's ReplayGroupID; an id the library no longer finds is
    // ignored.
    const GroupEntry* group =
        services_.library.FindGroup(item->data(0, kGroupRole).value<int32_t>());
    if (group != nullptr) ShowGroup(*group);
  });
  layout->addWidget(groupTree_);

  model_ = new CollectionListModel(this);
  delegate_ = new CollectionItemDelegate(std::move(pictures), this);
  list_ = new QListView(central);
  list_->setObjectName("replayList");
  list_->setModel(model_);
  list_->setItemDelegate(delegate_);
  // With uniform sizes the view takes every row's height from one row, so SetViewMode must reset
  // the view for a new mode's height to be used.
  list_->setUniformItemSizes(true);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(list_, 1);
  setCentralWidget(central);

  filterPanel_ = new CollectionFilterPanel(this);
  commentPanel_ = new CollectionCommentPanel(this);
  // Both panels wait hidden in the middle of the window.
  for (QWidget* panel :
       {static_cast<QWidget*>(filterPanel_), static_cast<QWidget*>(commentPanel_)}) {
    // The centre is computed once, from the 800 by 600 size set above.
    panel->move((width() - panel->width()) / 2, (height() - panel->height()) / 2);
    panel->hide();
  }
  connect(filterPanel_, &CollectionFilterPanel::accepted, this, &TRepCollect::Search);
  // Cancel only hides the panel; its fields keep what was typed for the next search.
  connect(filterPanel_, &CollectionFilterPanel::cancelled, filterPanel_, &QWidget::hide);
  connect(commentPanel_, &CollectionCommentPanel::accepted, this, &TRepCollect::AcceptComment);
  connect(commentPanel_, &CollectionCommentPanel::cancelled, commentPanel_, &QWidget::hide);

  BuildMenus();
  connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
    replayMenu_->popup(list_->viewport()->mapToGlobal(position));
  });
}

TRepCollect::~TRepCollect() = default;

void TRepCollect::BuildMenus() {
  QToolBar* toolbar = addToolBar(tr("Коллекция"));
  toolbar->setObjectName("collectionToolbar");
  toolbar->setMovable(false);
  refreshAction_ = toolbar->addAction(tr("Обновить список"), this, &TRepCollect::Refresh);
  searchAction_ =
      toolbar->addAction(tr("Поиск реплея в коллекции"), this, [this] { ShowPanel(filterPanel_); });

  viewMenu_ = new QMenu(tr("Вид списка"), this);
  auto* modes = new QActionGroup(viewMenu_);
  for (const ViewModeItem& item : kViewModes) {
    QAction* action =
        viewMenu_->addAction(tr(item.title), this, [this, mode = item.mode] { SetViewMode(mode); });
    action->setCheckable(true);
    // Detailed starts checked, matching the delegate's initial mode.
    action->setChecked(item.mode == CollectionViewMode::Detailed);
    modes->addAction(action);
  }
  viewButton_ = new QToolButton(toolbar);
  viewButton_->setText(tr("Вид списка"));
  viewButton_->setMenu(viewMenu_);
  viewButton_->setPopupMode(QToolButton::InstantPopup);
  toolbar->addWidget(viewButton_);
  addFilesAction_ =
      toolbar->addAction(tr("Добавить файлы в коллекцию"), this, &TRepCollect::ShowImport);

  replayMenu_ = new QMenu(this);
  replayMenu_->setObjectName("replayMenu");
  replayMenu_->addAction(tr("Открыть в анализаторе"), this, &TRepCollect::OpenInAnalyser);
  replayMenu_->addAction(tr("Открыть в WarCraft"), this, &TRepCollect::OpenInGame);
  replayMenu_->addAction(tr("Перейти к файлу"), this, &TRepCollect::GoToFile);
  QMenu* rate = replayMenu_->addMenu(tr("Оценить"));
  for (int rating = 5; rating >= 1; --rating) {
    rate->addAction(QString::number(rating), this, [this, rating] { Rate(rating); });
  }
  replayMenu_->addAction(tr("Комментарий"), this, &TRepCollect::EditComment);
  replayMenu_->addAction(tr("Удалить из базы"), this, &TRepCollect::DeleteReplay);
}

void TRepCollect::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Only a show the program asks for refreshes the list; a spontaneous one from the window system
  // keeps the list as it was.
  if (!event->spontaneous()) Refresh();
}

void TRepCollect::ShowCollection() {
  // show() on a visible window sends no showEvent, so a visible window is refreshed directly, and
  // a hidden one refreshes through showEvent.
  if (isVisible()) {
    Refresh();
  } else {
    show();
  }
  raise();
  activateWindow();
}

void TRepCollect::Refresh() {
  // Another program (quorvel-cli) may have changed the groups since they were read.
  services_.library.ReadChanges();
  groupTree_->clear();
  for (const GroupEntry* root : services_.library.RootGroups()) {
    AddGroupNodes(nullptr, *root);
  }
  groupTree_->sortItems(0, Qt::AscendingOrder);
  // Without a root group the list is emptied rather than left with old entries.
  const GroupEntry* first = services_.library.FirstRootGroup();
  if (first != nullptr) {
    ShowGroup(*first);
  } else {
    ShowReplays(nullptr);
  }
}

void TRepCollect::AddGroupNodes(QTreeWidgetItem* parent, const GroupEntry& group) {
  // Nodes are added depth first, each child under its parent's node; the name is decoded as UTF-8
  // by fromStdString.
  auto* node = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(groupTree_);
  node->setText(0, QString::fromStdString(group.GroupName));
  node->setData(0, kGroupRole, group.ReplayGroupID);
  for (const GroupEntry* child : group.Children) {
    AddGroupNodes(node, *child);
  }
}

void TRepCollect::ShowGroup(const GroupEntry& group) {
  if (services_.library.LoadGroup(group)) {
    ShowReplays(&services_.library.GroupReplays());
  } else {
    ShowReplays(nullptr);
  }
}

void TRepCollect::ShowReplays(ReplayList* list) {
  model_->setList(list);
  // An open comment panel stays with the replay it was opened for, wherever the list now shows
  // it (a rating, a search or a refresh reads the list anew).
  if (commentPanel_->isVisibleTo(this)) {
    currentRow_ = RowOfReplay(currentReplayId_);
    return;
  }
  // The first replay is the one the comment panel works on until another is chosen.
  const ReplayEntry* first = model_->entry(0);
  currentRow_ = first != nullptr ? 0 : -1;
  currentReplayId_ = first != nullptr ? first->ReplayID : 0;
}

void TRepCollect::Search() {
  services_.library.Search(CriteriaOfFilter(filterPanel_->filter()));
  // A search that failed leaves the result of the one before.
  ShowReplays(&services_.library.SearchResult());
  filterPanel_->hide();
}

void TRepCollect::SetViewMode(CollectionViewMode mode) {
  delegate_->setMode(mode);
  for (QAction* action : viewMenu_->actions()) {
    // An action's position in the menu is its index in kViewModes, because BuildMenus added them
    // in that order.
    const auto index = viewMenu_->actions().indexOf(action);
    action->setChecked(kViewModes[index].mode == mode);
  }
  // The rows change their height: the view measures them again.
  list_->reset();
  list_->viewport()->update();
}

CollectionViewMode TRepCollect::viewMode() const {
  return delegate_->mode();
}

ReplayEntry* TRepCollect::SelectedEntry() const {
  const QModelIndexList selected = list_->selectionModel()->selectedIndexes();
  if (selected.isEmpty()) return nullptr;
  // With single selection, the first selected index is the only one.
  return model_->entry(selected.front().row());
}

const ReplayEntry* TRepCollect::currentEntry() const {
  const ReplayEntry* entry = model_->entry(currentRow_);
  // The id check matters after a reload: if row 3 now holds another replay, null is returned
  // instead of that replay.
  return entry != nullptr && entry->ReplayID == currentReplayId_ ? entry : nullptr;
}

void TRepCollect::ShowPanel(QWidget* panel) {
  panel->show();
  panel->raise();
}

void TRepCollect::OpenInAnalyser() {
  const ReplayEntry* entry = SelectedEntry();
  if (entry == nullptr) return;
  const std::string path = entry->ReplayFilename;
  // The window closes even when no analyse callback is set.
  if (services_.analyse) services_.analyse(path);
  close();
}

void TRepCollect::OpenInGame() {
  const ReplayEntry* entry = SelectedEntry();
  if (entry == nullptr) return;
  ::OpenInGame(services_.main, entry->ReplayFilename, services_.starter);
}

void TRepCollect::GoToFile() {
  const ReplayEntry* entry = SelectedEntry();
  if (entry == nullptr) return;
  services_.desktop.OpenUrl(FolderUrlOf(entry->ReplayFilename));
}

void TRepCollect::Rate(int rating) {
  ReplayEntry* entry = SelectedEntry();
  if (entry == nullptr) return;
  // The comment is passed unchanged, so only the rating changes. Refresh then shows the first root
  // group, leaving any search result.
  services_.library.UpdateReplay({entry, entry->ReplayComment, rating});
  Refresh();
}

void TRepCollect::EditComment() {
  const ReplayEntry* entry = SelectedEntry();
  if (entry == nullptr) return;
  // SelectedEntry returned an entry, so the selection is not empty here. Both row and id are kept
  // so that AcceptComment can tell whether the row still holds this replay.
  currentRow_ = list_->selectionModel()->selectedIndexes().front().row();
  currentReplayId_ = entry->ReplayID;
  commentPanel_->field()->setPlainText(QString::fromStdString(entry->ReplayComment));
  ShowPanel(commentPanel_);
}

int TRepCollect::RowOfReplay(int32_t replayId) const {
  // Each row's entry is read in turn until the id matches.
  for (int row = 0; row < model_->rowCount(); ++row) {
    const ReplayEntry* entry = model_->entry(row);
    if (entry != nullptr && entry->ReplayID == replayId) return row;
  }
  return -1;
}

void TRepCollect::AcceptComment() {
  ReplayEntry* entry = model_->entry(currentRow_);
  // When the panel's replay is no longer at its row, null is passed on with rating 0.
  if (entry == nullptr || entry->ReplayID != currentReplayId_) entry = nullptr;
  // A replay no longer listed is not changed; the library says so.
  services_.library.UpdateReplay(
      {entry, commentPanel_->field()->toPlainText().toStdString(), entry ? entry->Rating : 0});
  // The panel is hidden only after Refresh, so ShowReplays still sees it open and follows the
  // replay by its id.
  Refresh();
  commentPanel_->hide();
}

void TRepCollect::DeleteReplay() {
  const ReplayEntry* entry = SelectedEntry();
  if (entry == nullptr) return;
  services_.library.DeleteReplay(entry->ReplayID);
  Refresh();
}

void TRepCollect::ShowImport() {
  // When the owner provides its own import page, no dialog is built here.
  if (services_.openImport) {
    services_.openImport();
    return;
  }
  // The dialog and widget are built once and reused; later calls only refill the folder and open
  // the dialog again.
  if (importDialog_ == nullptr) {
    importDialog_ = new QDialog(this);
    importDialog_->setObjectName("importDialog");
    importDialog_->setWindowTitle(tr("Добавить файлы в коллекцию"));
    auto* layout = new QVBoxLayout(importDialog_);
    importWidget_ = new CollectionImportWidget(services_.library, services_.main, services_.chooser,
                                               importDialog_);
    layout->addWidget(importWidget_);
    importDialog_->resize(480, importDialog_->sizeHint().height());
    // A finished import refreshes the window so that the replays just added are listed.
    connect(importWidget_, &CollectionImportWidget::importFinished, this, [this] { Refresh(); });
    connect(importDialog_, &QDialog::finished, this, [this] {
      // The folder typed is kept for the next import, as the options keep it.
      services_.main.Property->Collection_Folder = importWidget_->folderBytes();
      // The dialog can close while an import runs inside processEvents; this asks that import to
      // stop.
      importWidget_->stopImport();
    });
  }
  // The configured folder is loaded on every opening, replacing any text left in the field.
  importWidget_->setFolderBytes(services_.main.Property->Collection_Folder);
  // open() shows the dialog window-modal and returns at once.
  importDialog_->open();
}
