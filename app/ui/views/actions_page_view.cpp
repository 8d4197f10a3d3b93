/*
 * Builds the actions tab: a fixed-font line list above a bar of four page-turn buttons, a progress
 * bar, a page label and a save button. The view holds the shared walk and the index of the shown
 * page's first text. fill resets that index to zero and shows a page, turn asks TurnActionPage for
 * a new start and shows again, and clear drops the walk and resets the bar. showPage points the
 * list model at a window of the walk's action texts, so only the window changes and the texts stay
 * in the walk; it needs a held walk.
 */
#include "views/actions_page_view.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "services/analysis_export.h"
#include "views/line_list_view.h"

ActionsPageView::ActionsPageView(QWidget* parent) : QWidget(parent) {
  setObjectName("actionsPage");
  list_ = new LineListView(this);
  list_->setObjectName("actionsList");
  // The library lines its texts up in columns of spaces.
  list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

  // Makes one page-turn button; its click handler captures only the turn, so every click goes
  // through turn(), which does nothing while no walk is held.
  const auto button = [this](const char* text, const char* name, ActionPageTurn pageTurn) {
    auto* pushButton = new QPushButton(QString::fromUtf8(text), this);
    pushButton->setObjectName(name);
    // Narrow, but never narrower than the caption.
    pushButton->setFixedWidth(std::max(32, pushButton->sizeHint().width()));
    connect(pushButton, &QPushButton::clicked, this, [this, pageTurn] { turn(pageTurn); });
    return pushButton;
  };
  firstButton_ = button("|<", "firstPage", ActionPageTurn::First);
  previousButton_ = button("<", "previousPage", ActionPageTurn::Previous);
  nextButton_ = button(">", "nextPage", ActionPageTurn::Next);
  lastButton_ = button(">|", "lastPage", ActionPageTurn::Last);
  progress_ = new QProgressBar(this);
  progress_->setObjectName("pageProgress");
  progress_->setTextVisible(false);
  pageLabel_ = new QLabel(this);
  pageLabel_->setObjectName("pageLabel");
  saveButton_ =
      new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QString(), this);
  saveButton_->setObjectName("saveActions");
  saveButton_->setToolTip(QCoreApplication::translate("AnalysisExport", kSaveActionsHint));
  // The view writes nothing itself: the click is only forwarded as saveRequested.
  connect(saveButton_, &QPushButton::clicked, this, &ActionsPageView::saveRequested);

  auto* bar = new QHBoxLayout;
  bar->addWidget(firstButton_);
  bar->addWidget(previousButton_);
  bar->addWidget(nextButton_);
  bar->addWidget(lastButton_);
  // Stretch factor 1 gives the progress bar all the spare width of the bar.
  bar->addWidget(progress_, 1);
  bar->addWidget(pageLabel_);
  bar->addWidget(saveButton_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list_, 1);
  layout->addLayout(bar);
  // Starts empty, so the label reads 0/0 and the bar shows zero before any fill.
  clear();
}

int ActionsPageView::lineCount() const {
  return walk_ ? static_cast<int>(walk_->actionTexts.size()) : 0;
}

void ActionsPageView::fill(std::shared_ptr<const ActionWalk> walk) {
  // A null walk empties the page instead of being held, so a set walk_ always means there are
  // texts to page through.
  if (!walk) {
    clear();
    return;
  }
  walk_ = std::move(walk);
  pageStart_ = 0;
  // The previous content's hint is dropped before the new lines appear.
  list_->resetHint();
  showPage();
}

void ActionsPageView::clear() {
  walk_.reset();
  pageStart_ = 0;
  list_->resetHint();
  list_->lineModel()->clear();
  // An empty range would show the bar's busy indicator.
  progress_->setRange(0, 1);
  progress_->setValue(0);
  pageLabel_->setText(QStringLiteral("0/0"));
}

void ActionsPageView::turn(ActionPageTurn pageTurn) {
  if (!walk_) return;
  // The new start is computed from the current start and the total text count.
  pageStart_ = TurnActionPage(pageStart_, lineCount(), pageTurn);
  showPage();
}

void ActionsPageView::setHintGate(std::function<bool()> gate) {
  list_->setHintGate(std::move(gate));
}

void ActionsPageView::showPage() {
  // The aliasing Lines shares ownership of the whole walk while pointing at its actionTexts, so
  // the model keeps the texts alive even after this view drops or replaces walk_.
  const TextList* texts = &walk_->actionTexts;
  list_->lineModel()->setLines(LineListModel::Lines(walk_, texts), pageStart_, kActionsPerPage);
  // The maximum is at least 1, as in clear, so an empty text list does not show the busy
  // indicator; the value is the page's first index, so start 100 of 250 texts fills the bar to
  // 40%.
  progress_->setRange(0, std::max(1, lineCount()));
  progress_->setValue(pageStart_);
  pageLabel_->setText(QString::fromStdString(ActionPageLabel(pageStart_, lineCount())));
}
