/*
 * The mass-rename page: it builds its controls and drives MassRename through list, stop and
 * rename. A listing runs on the window's thread. The callback given to List syncs the model,
 * advances the spinner and processes events after each replay, which is how a "Стоп" click reaches
 * stop() during the loop. listing_ guards against re-entry and gates the controls. ListingLabel
 * lets the finder read stopRequested_ and show the folder being searched. Name edits go through
 * the inline editor, tracked by editedRow_.
 */
#include "mass_rename_page.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "file_name_text.h"
#include "mass_rename_model.h"
#include "services/operation_report.h"

// The finder's label during a listing: the page's folder label, whose hint shows the folder
// searched; the stop mark is the page's "Стоп".
class MassRenamePage::ListingLabel : public FinderLabel {
 public:
  explicit ListingLabel(MassRenamePage& page) : page_(page) {}

  // The finder sees the stop mark once stop() has set stopRequested_; before that the tag is 0.
  int Tag() const override { return page_.stopRequested_ ? kStopTag : 0; }
  void ShowFolder(const std::string& folder) override {
    // Only the hint follows the folder, because during a listing the label's text shows the
    // spinner.
    page_.folderLabel_->setToolTip(FileNameText(folder));
  }
  // Lets clicks on "Стоп" be handled while the finder walks folders.
  void ProcessPendingEvents() override { QCoreApplication::processEvents(); }
  // A folder that cannot be read lists no replays; the label says what was listed.
  void CannotRead(const std::string&, int) override {}

 private:
  MassRenamePage& page_;
};

// The initialisers rely on the header's declaration order: model_ needs rename_ already built, the
// two actions need gridMenu_, and the editor's field and buttons need nameEditor_ as their parent.
MassRenamePage::MassRenamePage(TQuorvel_Is_Here& main, QWidget* parent)
    : QWidget(parent),
      main_(main),
      rename_(main),
      label_(std::make_unique<ListingLabel>(*this)),
      folderLabel_(new QLabel(this)),
      listButton_(new QPushButton(tr("Список"), this)),
      stopButton_(new QPushButton(tr("Стоп"), this)),
      renameButton_(new QPushButton(tr("Переименовать"), this)),
      model_(new MassRenameModel(rename_.Rows(), this)),
      grid_(new QTableView(this)),
      gridMenu_(new QMenu(this)),
      removeAction_(gridMenu_->addAction(tr("Удалить из списка"))),
      editAction_(gridMenu_->addAction(tr("Изменить имя"))),
      nameEditor_(new QFrame(this)),
      nameField_(new QLineEdit(nameEditor_)),
      nameAcceptButton_(new QPushButton(tr("Принять"), nameEditor_)),
      nameCancelButton_(new QPushButton(tr("Отмена"), nameEditor_)) {
  // A long folder does not widen the page.
  folderLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

  grid_->setModel(model_);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Names are changed only through the editor below the grid, never inside a cell.
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Right-clicks arrive through customContextMenuRequested, which goes to showGridMenu.
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  grid_->setWordWrap(false);
  grid_->verticalHeader()->hide();
  // The old names are short, the new ones long; the user may move the border.
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  grid_->horizontalHeader()->setStretchLastSection(true);
  // The old-name column starts at 220 pixels; the last, new-name column stretches over the rest.
  grid_->horizontalHeader()->resizeSection(MassRenameModel::kOldName, 220);
  grid_->horizontalHeader()->setHighlightSections(false);

  nameEditor_->setFrameShape(QFrame::StyledPanel);
  auto* editorLayout = new QHBoxLayout(nameEditor_);
  editorLayout->addWidget(nameField_, 1);
  editorLayout->addWidget(nameAcceptButton_);
  editorLayout->addWidget(nameCancelButton_);
  // Lets eventFilter close the editor on Escape.
  nameField_->installEventFilter(this);
  nameEditor_->hide();

  auto* buttons = new QHBoxLayout();
  buttons->addWidget(listButton_);
  buttons->addWidget(stopButton_);
  buttons->addWidget(renameButton_);
  buttons->addWidget(folderLabel_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(grid_, 1);
  layout->addWidget(nameEditor_);

  connect(listButton_, &QPushButton::clicked, this, &MassRenamePage::list);
  connect(stopButton_, &QPushButton::clicked, this, &MassRenamePage::stop);
  connect(renameButton_, &QPushButton::clicked, this, &MassRenamePage::rename);
  connect(grid_, &QTableView::customContextMenuRequested, this, &MassRenamePage::showGridMenu);
  connect(removeAction_, &QAction::triggered, this, &MassRenamePage::removeSelectedRow);
  connect(editAction_, &QAction::triggered, this, &MassRenamePage::editSelectedName);
  connect(nameAcceptButton_, &QPushButton::clicked, this, &MassRenamePage::acceptName);
  connect(nameCancelButton_, &QPushButton::clicked, this, &MassRenamePage::cancelName);
  // Sets the starting state of the buttons: "Стоп" off, and "Переименовать" as CanRename says.
  updateControls();
}

MassRenamePage::~MassRenamePage() = default;

void MassRenamePage::setFolder(const std::string& folder) {
  folder_ = folder;
  // A running listing owns the label until it ends.
  if (listing_) return;
  folderLabel_->setText(FileNameText(folder_));
  folderLabel_->setToolTip(FileNameText(folder_));
}

void MassRenamePage::list() {
  // Clicks that arrive while events are processed during a listing are ignored here; without a
  // folder nothing happens.
  if (listing_ || folder_.empty()) return;
  // An open edit is dropped, since its row index would not survive the cleared list.
  cancelName();
  listing_ = true;
  stopRequested_ = false;
  // The grid forgets the previous list before the new one grows.
  rename_.Rows().clear();
  model_->sync();
  updateControls();
  showProgress(tr("поиск...").toStdString());
  // A local copy, because setFolder can change folder_ while events are processed during the
  // listing.
  const std::string folder = folder_;
  rename_.List(folder, *label_, [this](const std::string&) {
    // Each callback shows the rows appended since the last one as inserted, through sync.
    model_->sync();
    showProgress(AdvanceSpinner(progress_));
    QCoreApplication::processEvents();
  });
  // The final sync catches rows added after the last callback.
  model_->sync();
  listing_ = false;
  // With listing_ now false, this restores the label's text and hint to the folder, including one
  // set while the listing ran.
  setFolder(folder_);
  updateControls();
  // The unclosed "{" is told with the configured template text, not with the listed names.
  if (rename_.TemplateError() && main_.Prompts != nullptr) {
    ShowMessage(*main_.Prompts,
                FillText(tr("В шаблоне имени есть незакрытая «{»: %1").toStdString(),
                         {main_.Property->Quorvel_Template}));
  }
  emit listed();
}

void MassRenamePage::stop() {
  if (!listing_) return;
  // Sets both the flag read by ListingLabel::Tag and the MassRename request; the listing ends at
  // its next check, not at once.
  stopRequested_ = true;
  rename_.RequestStop();
}

void MassRenamePage::rename() {
  if (listing_ || !rename_.CanRename()) return;
  cancelName();
  // The results are kept for lastRename(); sync then shows whatever the rename left in the list.
  lastRename_ = rename_.Rename();
  model_->sync();
  updateControls();
  if (main_.Prompts != nullptr) ShowReport(*main_.Prompts, ReportRename(lastRename_));
  emit renamed();
}

void MassRenamePage::removeSelectedRow() {
  const int row = selectedRow();
  if (listing_ || row < 0) return;
  // The editor is closed before the removal, or editedRow_ could then point at a different row.
  cancelName();
  model_->removeRows(row, 1);
}

void MassRenamePage::editSelectedName() {
  const int row = selectedRow();
  if (listing_ || row < 0) return;
  // editedRow_ fixes the row while the editor is open; later selection changes do not move it.
  editedRow_ = row;
  nameField_->setText(FileNameText(model_->row(row).NewName));
  nameEditor_->show();
  nameField_->setFocus();
  nameField_->selectAll();
}

void MassRenamePage::acceptName() {
  // Checked against the current row count, since the row may have gone while the editor was open.
  if (editedRow_ >= 0 && editedRow_ < model_->rowCount()) {
    // A name the user did not touch keeps its bytes.
    model_->setNewName(editedRow_,
                       EditedFileName(nameField_->text(), model_->row(editedRow_).NewName));
  }
  cancelName();
}

void MassRenamePage::cancelName() {
  editedRow_ = -1;
  nameEditor_->hide();
}

bool MassRenamePage::eventFilter(QObject* watched, QEvent* event) {
  // Only Escape in the name field is consumed; every other event goes on to the base filter.
  if (watched == nameField_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    cancelName();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

int MassRenamePage::selectedRow() const {
  const QModelIndexList rows = grid_->selectionModel()->selectedRows();
  // Single selection leaves at most one row; -1 means none.
  return rows.isEmpty() ? -1 : rows.first().row();
}

void MassRenamePage::updateControls() {
  listButton_->setEnabled(!listing_);
  stopButton_->setEnabled(listing_);
  renameButton_->setEnabled(!listing_ && rename_.CanRename());
}

void MassRenamePage::showProgress(const std::string& text) {
  progress_ = text;
  // The progress text is read as UTF-8, unlike folder names, which go through FileNameText.
  folderLabel_->setText(QString::fromStdString(progress_));
}

void MassRenamePage::showGridMenu(const QPoint& at) {
  // The actions stay in the menu but are disabled during a listing or without a selected row.
  const bool onRow = !listing_ && selectedRow() >= 0;
  removeAction_->setEnabled(onRow);
  editAction_->setEnabled(onRow);
  // The point comes in viewport coordinates, so it is mapped from the viewport, not from the grid.
  gridMenu_->popup(grid_->viewport()->mapToGlobal(at));
}
