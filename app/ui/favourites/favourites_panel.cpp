/*
 * Builds a tool window that lists favourite replays in a table over a FavouritesModel, with a
 * toolbar for adding, removing, analysing, clearing, pruning, saving and loading. Every list
 * change goes through the model. Analysing hands the entry's full path to the analyse function
 * given at construction. A failed or too-large load of the program's own list file blocks later
 * saves to that file. Showing and hiding caused by the program, not by the window system, are
 * reported through visibilityChanged.
 */
#include "favourites_panel.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QHideEvent>
#include <QShowEvent>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "favourites_model.h"
#include "file_name_text.h"
#include "services/file_chooser.h"
#include "services/file_names.h"
#include "services/prompt.h"

namespace {

// The widths of the name and folder columns and the height of a row.
constexpr int kNameColumnWidth = 288;
constexpr int kFolderColumnWidth = 325;
constexpr int kRowHeight = 14;

}  // namespace

FavouritesPanel::FavouritesPanel(Prompter& prompter, FileChooser& files, std::string programFolder,
                                 AnalyseFunction analyse, QWidget* parent)
    : QWidget(parent, Qt::Tool),
      prompter_(prompter),
      files_(files),
      programFolder_(std::move(programFolder)),
      analyseFunction_(std::move(analyse)),
      model_(new FavouritesModel(this)),
      view_(new QTableView(this)),
      toolBar_(new QToolBar(this)) {
  setWindowTitle(tr("Избранное"));

  // The slot is generic, so both this class's members and QWidget::hide fit. Each action's tooltip
  // repeats its text.
  const auto command = [this](QStyle::StandardPixmap icon, const QString& hint, auto slot) {
    QAction* action = toolBar_->addAction(style()->standardIcon(icon), hint);
    action->setToolTip(hint);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  addReplay_ =
      command(QStyle::SP_FileIcon, tr("Добавить новый реплей"), &FavouritesPanel::addChosenReplay);
  remove_ = command(QStyle::SP_TrashIcon, tr("Удалить реплей из списка"),
                    &FavouritesPanel::removeSelected);
  analyse_ =
      command(QStyle::SP_MediaPlay, tr("Анализировать реплей"), &FavouritesPanel::analyseSelected);
  newList_ = command(QStyle::SP_FileDialogNewFolder, tr("Новый список"), &FavouritesPanel::newList);
  dropMissing_ = command(QStyle::SP_DialogResetButton, tr("Очистить несуществующие реплеи"),
                         &FavouritesPanel::dropMissing);
  saveList_ =
      command(QStyle::SP_DialogSaveButton, tr("Сохранить список"), &FavouritesPanel::saveListAs);
  loadList_ = command(QStyle::SP_DirOpenIcon, tr("Загрузить список"), &FavouritesPanel::loadList);
  // Closing only hides the window; hideEvent then reports the change.
  close_ = command(QStyle::SP_DialogCloseButton, tr("Закрыть \"Избранное\""), &QWidget::hide);

  view_->setModel(model_);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Single selection lets selectedRow read just the first selected row.
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setWordWrap(false);
  view_->verticalHeader()->hide();
  view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view_->verticalHeader()->setMinimumSectionSize(kRowHeight);
  // Rows have a fixed height: the larger of 14 and the font height plus two. For example, a font
  // height of 13 gives 15.
  view_->verticalHeader()->setDefaultSectionSize(
      std::max(kRowHeight, view_->fontMetrics().height() + 2));
  view_->horizontalHeader()->resizeSection(FavouritesModel::NameColumn, kNameColumnWidth);
  view_->horizontalHeader()->resizeSection(FavouritesModel::FolderColumn, kFolderColumnWidth);
  // The last column stretches to fill the view's width.
  view_->horizontalHeader()->setStretchLastSection(true);
  connect(view_, &QTableView::doubleClicked, this,
          [this](const QModelIndex& index) { analyseRow(index.row()); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  layout->addWidget(toolBar_);
  layout->addWidget(view_);
  // The window is 30 pixels wider than both columns together: 288 + 325 + 30 = 643 wide, 320 high.
  resize(kNameColumnWidth + kFolderColumnWidth + 30, 320);
}

FavouritesPanel::~FavouritesPanel() = default;

const FavouritesList& FavouritesPanel::list() const {
  return model_->list();
}

std::string FavouritesPanel::programListPath() const {
  // The folder and file name are joined without a separator, so the folder is expected to end with
  // one.
  return programFolder_ + kFavouritesFileName;
}

FavouritesLoad FavouritesPanel::loadProgramList() {
  const FavouritesLoad result = model_->load(programListPath());
  // After a Failed or TooLarge load, saveProgramList returns false without writing, so a file that
  // could not be read is not overwritten with the current list. Any other result clears the flag.
  keepProgramList_ = result == FavouritesLoad::Failed || result == FavouritesLoad::TooLarge;
  return result;
}

bool FavouritesPanel::saveProgramList() {
  if (keepProgramList_) return false;
  return model_->save(programListPath());
}

void FavouritesPanel::addEntry(const std::string& name, const std::string& folder) {
  model_->add(name, folder);
}

void FavouritesPanel::toggle() {
  setVisible(!isVisible());
}

void FavouritesPanel::addChosenReplay() {
  FileChoice choice;
  choice.caption = tr("Добавить новый реплей").toStdString();
  choice.filterName = "w3g";
  choice.filterPattern = "*.w3g";
  const std::string path = files_.ChooseFileToOpen(choice);
  // An empty path means the chooser was cancelled.
  if (path.empty()) return;
  // The chosen path is split into the entry's name and folder.
  const Favourite entry = FavouriteOfPath(path);
  model_->add(entry.Name, entry.Folder);
}

void FavouritesPanel::removeSelected() {
  const int row = selectedRow();
  if (!model_->remove(row)) return;
  // The same index now holds the next entry, or the new last row if the last was removed. For
  // example, removing row 4 of five rows selects row 3. An emptied list gives -1, which selectRow
  // ignores.
  selectRow(std::min(row, model_->rowCount() - 1));
}

void FavouritesPanel::analyseSelected() {
  analyseRow(selectedRow());
}

void FavouritesPanel::analyseRow(int row) {
  // With no selection the row is -1 and nothing happens.
  if (row < 0 || row >= model_->rowCount() || !analyseFunction_) return;
  // A copy: the analysis may change the list (a nested command while it lets the window work).
  const std::string path = list().at(static_cast<size_t>(row)).Path();
  analyseFunction_(path);
}

void FavouritesPanel::newList() {
  model_->clear();
}

void FavouritesPanel::dropMissing() {
  model_->dropMissing();
}

void FavouritesPanel::saveListAs() {
  FileChoice choice;
  choice.caption = tr("Сохранить список").toStdString();
  choice.filterName = "fav";
  choice.filterPattern = "*.fav";
  choice.defaultSuffix = "fav";
  choice.start = programFolder_;
  const std::string chosen = files_.ChooseFileToSave(choice);
  if (chosen.empty()) return;
  const std::string path = WithDefaultExtension(chosen, kFavouritesListExtension);
  // The dialog asked about the name it gave ("mine" for "mine.fav" it extends itself, ".mine"
  // it does not): a list under the longer name is not replaced unasked.
  if (path != chosen && PathExists(path)) {
    PromptRequest request;
    request.text =
        tr("Файл %1 уже существует.\nЗаменить его?").arg(FileNameText(path)).toStdString();
    request.caption = kProgramTitle;
    request.icon = PromptIcon::Question;
    request.buttons = PromptButtons::YesNo;
    request.defaultAnswer = PromptAnswer::No;
    // Any answer but Yes cancels the save.
    if (prompter_.Ask(request) != PromptAnswer::Yes) return;
  }
  if (!model_->save(path)) tell(tr("Не удалось сохранить список:\n%1").arg(FileNameText(path)));
}

void FavouritesPanel::loadList() {
  FileChoice choice;
  choice.caption = tr("Загрузить список").toStdString();
  choice.filterName = "fav";
  choice.filterPattern = "*.fav";
  choice.start = programFolder_;
  const std::string path = files_.ChooseFileToOpen(choice);
  if (path.empty()) return;
  // Any result other than Loaded, TooLarge included, is reported.
  if (model_->load(path) != FavouritesLoad::Loaded)
    tell(tr("Не удалось загрузить список:\n%1").arg(FileNameText(path)));
}

int FavouritesPanel::selectedRow() const {
  const QModelIndexList rows = view_->selectionModel()->selectedRows();
  // Single selection means at most one row is in the list.
  return rows.isEmpty() ? -1 : rows.front().row();
}

void FavouritesPanel::selectRow(int row) {
  if (row >= 0) view_->selectRow(row);
}

void FavouritesPanel::tell(const QString& text) {
  PromptRequest request;
  request.text = text.toStdString();
  request.caption = kProgramTitle;
  request.icon = PromptIcon::Warning;
  // The answer is unused; the prompt only informs.
  prompter_.Ask(request);
}

void FavouritesPanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous events come from the window system, such as a restored minimised window, and are
  // not reported.
  if (!event->spontaneous()) emit visibilityChanged(true);
}

void FavouritesPanel::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!event->spontaneous()) emit visibilityChanged(false);
}
