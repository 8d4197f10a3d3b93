#include "column_fit.h"

#include <QAbstractItemDelegate>
#include <QEvent>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <algorithm>

ColumnFit::ColumnFit(QTableView* table, std::vector<Column> columns)
    : QObject(table), table_(table), columns_(std::move(columns)) {
  fitting_ = true;
  for (size_t column = 0; column < columns_.size(); ++column)
    table_->setColumnWidth(static_cast<int>(column), columns_[column].width);
  fitting_ = false;
  connect(table_->horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int column, int, int) {
            if (!fitting_) dragged_.insert(column);
          });
  table_->installEventFilter(this);
  table_->horizontalHeader()->installEventFilter(this);
}

void ColumnFit::fit() {
  QHeaderView* header = table_->horizontalHeader();
  if (table_->model() == nullptr || fitting_) return;
  // Measured with the skin's font and padding: polishing fits the columns first (eventFilter).
  table_->ensurePolished();
  header->ensurePolished();
  const QScopedValueRollback<bool> fitting(fitting_, true);
  for (size_t i = 0; i < columns_.size(); ++i) {
    const int column = static_cast<int>(i);
    if (dragged_.contains(column) || column >= header->count()) continue;
    int width = columns_[i].width;
    // A column without a heading (a marker's, a colour's) keeps its configured width for it.
    const bool titled = !table_->model()->headerData(column, Qt::Horizontal).toString().isEmpty();
    if (titled && !header->isHidden()) width = std::max(width, header->sectionSizeHint(column));
    if (columns_[i].fits == Fits::HeadingAndCells)
      width = std::max(width, CellsWidth(table_, column));
    table_->setColumnWidth(column, width);
  }
}

int ColumnFit::HeadingWidth(const QHeaderView* header, const QString& text) {
  QStyleOptionHeader option;
  option.initFrom(header);
  option.orientation = header->orientation();
  option.text = text;
  option.fontMetrics = header->fontMetrics();
  return header->style()
      ->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header)
      .width();
}

int ColumnFit::CellsWidth(const QTableView* table, int column) {
  const QAbstractItemModel* model = table->model();
  if (model == nullptr) return 0;
  QStyleOptionViewItem option;
  option.initFrom(table);
  option.font = table->font();
  option.fontMetrics = table->fontMetrics();
  option.showDecorationSelected = true;
  const int size = table->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, table);
  option.decorationSize = table->iconSize().isValid() ? table->iconSize() : QSize(size, size);
  int width = 0;
  for (int row = 0; row < model->rowCount(table->rootIndex()); ++row) {
    const QModelIndex index = model->index(row, column, table->rootIndex());
    width = std::max(width, table->itemDelegateForIndex(index)->sizeHint(option, index).width());
  }
  // The grid line the table draws at the cell's right edge takes one pixel of its width.
  return table->showGrid() ? width + 1 : width;
}

bool ColumnFit::eventFilter(QObject* watched, QEvent* event) {
  // A skin gives the table and its header their font and padding when it polishes them.
  const QEvent::Type type = event->type();
  if (type == QEvent::FontChange || type == QEvent::StyleChange || type == QEvent::Polish) fit();
  return QObject::eventFilter(watched, event);
}
