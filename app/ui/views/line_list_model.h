#pragma once

#include <QAbstractListModel>
#include <memory>
#include <string_view>

#include "services/text_list.h"

// Lines of text for a list: a window of a shared list of lines (all of them, or one page).
// The lines are converted for display only when a row is shown.
class LineListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  using Lines = std::shared_ptr<const TextList>;

  explicit LineListModel(QObject* parent = nullptr);

  // Shows lines[first .. first + count) (what of it exists); a negative count shows the rest.
  void setLines(Lines lines, int first = 0, int count = -1);
  void clear() { setLines(nullptr); }

  QString line(int row) const;
  // The shown line at `row` as its bytes.
  std::string_view lineBytes(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  Lines lines_;
  int first_ = 0;
  int count_ = 0;
};
