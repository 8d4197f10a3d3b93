#pragma once

#include <QListView>
#include <functional>

#include "views/line_list_model.h"

class QAction;
class QMenu;

// A list of text lines with the copy menu ("Копировать", "Выделить все") and the clicked line as
// the list's hint.
class LineListView : public QListView {
  Q_OBJECT

 public:
  explicit LineListView(QWidget* parent = nullptr);

  LineListModel* lineModel() const { return model_; }
  QMenu* copyMenu() const { return copyMenu_; }
  QAction* copyAction() const { return copyAction_; }
  QAction* selectAllAction() const { return selectAllAction_; }

  // Whether a click may make the clicked line the hint; a click always may when none is set.
  void setHintGate(std::function<bool()> gate) { hintGate_ = std::move(gate); }
  // The line that is the list's hint, empty when none.
  const QString& hint() const { return hint_; }

  // "Копировать": the selected lines in list order, each followed by CR LF, to the clipboard as
  // plain text; with no line selected the clipboard stays as it is.
  void copySelection();
  // Forgets the hint (a new content).
  void resetHint();

 private:
  void takeClick(const QModelIndex& index);

  LineListModel* model_ = nullptr;
  QMenu* copyMenu_ = nullptr;
  QAction* copyAction_ = nullptr;
  QAction* selectAllAction_ = nullptr;
  std::function<bool()> hintGate_;
  QString hint_;
};
