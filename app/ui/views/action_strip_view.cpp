/*
 * Builds the action strip tab: a table of square cells over ActionStripModel, painted by
 * ActionStripDelegate, and below it a panel of four plain-text labels describing the current cell.
 * fill takes each new strip: it gathers the object icons, shares the walk with the model, sizes
 * the fixed columns and empties the panel; clear is fill with no walk. Moving the current cell
 * calls showSelection, which asks the walk to describe the cell and also sets the table's tooltip,
 * read back by hint.
 */
#include "views/action_strip_view.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "column_fit.h"

#include "views/action_strip_delegate.h"
#include "views/action_strip_model.h"

namespace {

// The widths of the names column and of the narrow first column, in pixels.
constexpr int kNamesWidth = 70;
// The narrow first column keeps 20 pixels however wide the others are.
constexpr int kFirstColumnWidth = 20;
// Rows and columns share this size, so every cell is a 24 x 24 square.
constexpr int kRowHeight = 24;

}  // namespace

ActionStripView::ActionStripView(QWidget* parent) : QWidget(parent) {
  setObjectName("actionStrip");
  model_ = new ActionStripModel(this);
  delegate_ = new ActionStripDelegate(this);
  table_ = new QTableView(this);
  table_->setObjectName("stripGrid");
  table_->setModel(model_);
  table_->setItemDelegate(delegate_);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setSelectionBehavior(QAbstractItemView::SelectItems);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->horizontalHeader()->hide();
  // A minimum of 1 lets resizeSection make a column narrower than the header's default minimum,
  // such as the 20-pixel first column.
  table_->horizontalHeader()->setMinimumSectionSize(1);
  // A starting width that sizeColumns widens when a name needs more.
  table_->verticalHeader()->setFixedWidth(kNamesWidth);
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->verticalHeader()->setDefaultSectionSize(kRowHeight);
  // Every moment's column is as wide as a row is high; a long game has thousands of them.
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->horizontalHeader()->setDefaultSectionSize(kRowHeight);
  table_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // Clicks, keyboard moves and selectCell all change the current index, and each change updates
  // the panel.
  connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { showSelection(current); });

  panel_ = new QGroupBox(tr("Выделенная ячейка"), this);
  panel_->setObjectName("selectedCell");
  typeLabel_ = new QLabel(panel_);
  typeLabel_->setObjectName("typeLabel");
  playerLabel_ = new QLabel(panel_);
  playerLabel_->setObjectName("playerLabel");
  timeLabel_ = new QLabel(panel_);
  timeLabel_->setObjectName("timeLabel");
  textLabel_ = new QLabel(panel_);
  textLabel_->setObjectName("textLabel");
  textLabel_->setWordWrap(true);
  for (QLabel* label : {typeLabel_, playerLabel_, timeLabel_, textLabel_}) {
    // What players typed is shown as typed.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }
  auto* panelLayout = new QVBoxLayout(panel_);
  panelLayout->addWidget(typeLabel_);
  panelLayout->addWidget(playerLabel_);
  panelLayout->addWidget(timeLabel_);
  panelLayout->addWidget(textLabel_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(table_, 1);
  layout->addWidget(panel_);
  // Starts with no walk: two header rows, one column and an empty panel.
  clear();
}

void ActionStripView::setPictures(std::span<const QPixmap> pictures) {
  delegate_->setPictures(std::vector<QPixmap>(pictures.begin(), pictures.end()));
  // The viewport is repainted so cells already shown pick up the new pictures.
  table_->viewport()->update();
}

void ActionStripView::fill(std::shared_ptr<const ActionWalk> walk) {
  QHash<QString, QPixmap> icons;
  // Icons are fetched once per object of the walk and only non-null ones are kept, so objects
  // without one fall back to start-up pictures.
  if (walk && iconSource_) {
    for (const auto& [id, name] : walk->objectNames) {
      const QPixmap icon = iconSource_(id);
      if (!icon.isNull()) icons.insert(QString::fromStdString(id), icon);
    }
  }
  // The icons reach the delegate and walk_ is set before the model reset repaints the table and
  // before showSelection reads walk_.
  delegate_->setIcons(std::move(icons));
  walk_ = std::move(walk);
  model_->setWalk(walk_);
  // Sizing comes after the reset because the names column depends on the new rows.
  sizeColumns();
  // The panel is emptied, since no cell of the new strip is current yet.
  showSelection(QModelIndex());
}

void ActionStripView::clear() {
  fill(nullptr);
}

void ActionStripView::sizeColumns() {
  // Section 0 exists even without a walk, since the model then still has one column.
  table_->horizontalHeader()->resizeSection(0, kFirstColumnWidth);
  // The names column is as wide as its longest name needs at the skin's font.
  QHeaderView* names = table_->verticalHeader();
  // Polishing first applies the skin's style sheet, so the width is measured with the font the
  // header draws with.
  names->ensurePolished();
  // The width never falls below kNamesWidth; the two heading labels are measured along with the
  // names.
  int width = kNamesWidth;
  for (int row = 0; row < model_->rowCount(); ++row) {
    width = std::max(
        width, ColumnFit::HeadingWidth(names, model_->headerData(row, Qt::Vertical).toString()));
  }
  names->setFixedWidth(width);
}

void ActionStripView::selectCell(int row, int column) {
  // Setting the current index fires currentChanged, which updates the panel.
  table_->setCurrentIndex(model_->index(row, column));
}

void ActionStripView::showSelection(const QModelIndex& index) {
  const bool cell = walk_ && index.isValid();
  const StripSelection selection =
      cell ? walk_->Select(index.row() - ActionStripModel::kFirstPlayerRow, index.column())
           : EmptyStripSelection();
  typeLabel_->setText(QString::fromStdString(selection.type));
  playerLabel_->setText(QString::fromStdString(selection.player));
  timeLabel_->setText(QString::fromStdString(selection.time));
  textLabel_->setText(QString::fromStdString(selection.text));
  // Without a selected cell the strip has no hint.
  table_->setToolTip(cell ? QString::fromStdString(selection.hint) : QString());
}

QString ActionStripView::hint() const {
  // The tooltip holds the current cell's hint, or is empty when no cell is current.
  return table_->toolTip();
}
