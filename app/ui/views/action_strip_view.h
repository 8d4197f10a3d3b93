#pragma once

#include <QPixmap>
#include <QWidget>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "services/action_walk.h"

class ActionStripDelegate;
class ActionStripModel;
class QGroupBox;
class QLabel;
class QTableView;

// The tab "Полоса действий": the action strip - one row per charted player, one column per
// moment, a picture per cell - and the panel "Выделенная ячейка", which explains the selected
// cell; the explanation is also the strip's hint.
class ActionStripView : public QWidget {
  Q_OBJECT

 public:
  // The icon of an object id from the game data; a null pixmap when there is none.
  using IconSource = std::function<QPixmap(const std::string& objectId)>;

  explicit ActionStripView(QWidget* parent = nullptr);

  // The 24 start-up pictures in their start-up order (copied; pixmaps share their data).
  void setPictures(std::span<const QPixmap> pictures);
  // Where the icons of objects come from. Asked once per object of a strip, when it is filled.
  void setIconSource(IconSource source) { iconSource_ = std::move(source); }

  // Shows the strip of `walk` (kept as long as it is shown).
  void fill(std::shared_ptr<const ActionWalk> walk);
  // Empties the strip to its two header rows and resets the panel.
  void clear();

  // Selects the cell of the strip's `row` and `column` (model coordinates) as a click does.
  void selectCell(int row, int column);

  QTableView* table() const { return table_; }
  ActionStripModel* model() const { return model_; }
  ActionStripDelegate* delegate() const { return delegate_; }
  QGroupBox* selectionPanel() const { return panel_; }
  QLabel* typeLabel() const { return typeLabel_; }
  QLabel* playerLabel() const { return playerLabel_; }
  QLabel* timeLabel() const { return timeLabel_; }
  QLabel* textLabel() const { return textLabel_; }
  // The strip's hint: the panel's four texts joined by "<br>".
  QString hint() const;

 private:
  void showSelection(const QModelIndex& index);
  void sizeColumns();

  std::shared_ptr<const ActionWalk> walk_;
  IconSource iconSource_;
  QTableView* table_ = nullptr;
  ActionStripModel* model_ = nullptr;
  ActionStripDelegate* delegate_ = nullptr;
  QGroupBox* panel_ = nullptr;
  QLabel* typeLabel_ = nullptr;
  QLabel* playerLabel_ = nullptr;
  QLabel* timeLabel_ = nullptr;
  QLabel* textLabel_ = nullptr;
};
