#include "column_fit.h"

#include <QAbstractItemDelegate>
#include <QEvent>
#include <QFontMetrics>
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
  // Tens of thousands of sizes and dates are few shapes of text: each digit is measured as the
  // font's widest digit, and each shape once.
  const QFontMetrics metrics = table->fontMetrics();
  QChar widestDigit = u'0';
  for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
    if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widestDigit))
      widestDigit = QChar(digit);
  }
  // The shapes met so far; their number stays small.
  std::vector<QString> shapes;
  const auto sameShape = [](const QString& text, const QString& shape) {
    if (text.size() != shape.size()) return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
      if (text[i] != shape[i] && !(text[i].isDigit() && shape[i].isDigit())) return false;
    }
    return true;
  };
  QModelIndex widest;
  QString widestText;
  int widestWidth = -1;
  for (int row = 0; row < model->rowCount(table->rootIndex()); ++row) {
    const QModelIndex index = model->index(row, column, table->rootIndex());
    const QString text = index.data(Qt::DisplayRole).toString();
    if (std::any_of(shapes.begin(), shapes.end(),
                    [&](const QString& shape) { return sameShape(text, shape); })) {
      continue;
    }
    QString shape = text;
    for (QChar& c : shape) {
      if (c.isDigit()) c = widestDigit;
    }
    const int width = metrics.horizontalAdvance(shape);
    shapes.push_back(std::move(shape));
    if (width > widestWidth) {
      widestWidth = width;
      widest = index;
      widestText = text;
    }
  }
  if (!widest.isValid()) return 0;
  // What the delegate adds to the text (its margins), from the widest cell itself.
  QStyleOptionViewItem option;
  option.initFrom(table);
  option.font = table->font();
  option.fontMetrics = metrics;
  option.showDecorationSelected = true;
  const int size = table->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, table);
  option.decorationSize = table->iconSize().isValid() ? table->iconSize() : QSize(size, size);
  const int hint = table->itemDelegateForIndex(widest)->sizeHint(option, widest).width();
  const int width = hint - metrics.horizontalAdvance(widestText) + widestWidth;
  // The grid line the table draws at the cell's right edge takes one pixel of its width.
  return table->showGrid() ? width + 1 : width;
}

bool ColumnFit::eventFilter(QObject* watched, QEvent* event) {
  // A skin gives the table and its header their font and padding when it polishes them.
  const QEvent::Type type = event->type();
  if (type == QEvent::FontChange || type == QEvent::StyleChange || type == QEvent::Polish) fit();
  return QObject::eventFilter(watched, event);
}
