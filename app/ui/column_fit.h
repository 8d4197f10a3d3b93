#pragma once

#include <QObject>
#include <QSet>
#include <vector>

class QHeaderView;
class QString;
class QTableView;

// Keeps the columns of a table wide enough for what they show at the table's current font: each
// column is as wide as the larger of its configured width and what its heading needs, and, for a
// column that fits its cells, what its widest cell needs (every row, not only those in sight). A
// column the user has dragged keeps the width the user gave it. The widths follow a change of
// the table's font or style; after new contents the owner calls fit().
class ColumnFit : public QObject {
  Q_OBJECT

 public:
  enum class Fits { Heading, HeadingAndCells };
  struct Column {
    int width;  // the configured width
    Fits fits;
  };

  // Sets the table's columns to their configured widths and keeps them fitted. `columns` names
  // the table's columns from the first; columns past its end are left alone.
  ColumnFit(QTableView* table, std::vector<Column> columns);

  // Widens every column the user has not dragged to what it shows now.
  void fit();

  // The width a heading reading `text` needs in `header` at its font and style.
  static int HeadingWidth(const QHeaderView* header, const QString& text);
  // The width the widest cell of `column` of `table` needs at its font and style (every digit
  // taken as wide as the widest).
  static int CellsWidth(const QTableView* table, int column);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTableView* table_;
  std::vector<Column> columns_;
  QSet<int> dragged_;
  bool fitting_ = false;
};
