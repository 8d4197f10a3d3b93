#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "services/action_pages.h"
#include "services/action_walk.h"

class LineListView;
class QLabel;
class QProgressBar;
class QPushButton;

// The tab "Действия": the action texts of the analysed game, fifty to a page, the buttons
// "|<" "<" ">" ">|", a progress bar at the page's first text and the page label.
class ActionsPageView : public QWidget {
  Q_OBJECT

 public:
  explicit ActionsPageView(QWidget* parent = nullptr);

  // Shows the first page of the action texts of `walk` (kept as long as they are shown).
  void fill(std::shared_ptr<const ActionWalk> walk);
  // Empties the page; the buttons then do nothing until the next fill.
  void clear();

  // One button's turn; nothing while no texts are held.
  void turn(ActionPageTurn turn);

  // Whether a click may make the clicked line the hint (see LineListView).
  void setHintGate(std::function<bool()> gate);

  int pageStart() const { return pageStart_; }
  int lineCount() const;
  LineListView* list() const { return list_; }
  QPushButton* firstButton() const { return firstButton_; }
  QPushButton* previousButton() const { return previousButton_; }
  QPushButton* nextButton() const { return nextButton_; }
  QPushButton* lastButton() const { return lastButton_; }
  QProgressBar* progressBar() const { return progress_; }
  QLabel* pageLabel() const { return pageLabel_; }
  // The button that saves every action text into a text file of the user's choice.
  QPushButton* saveButton() const { return saveButton_; }

 signals:
  // The save button was pressed: the window asks for the file and writes the texts.
  void saveRequested();

 private:
  void showPage();

  std::shared_ptr<const ActionWalk> walk_;
  int pageStart_ = 0;
  LineListView* list_ = nullptr;
  QPushButton* firstButton_ = nullptr;
  QPushButton* previousButton_ = nullptr;
  QPushButton* nextButton_ = nullptr;
  QPushButton* lastButton_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* pageLabel_ = nullptr;
  QPushButton* saveButton_ = nullptr;
};
