/*
 * A floating tool window that takes a folder and a text, runs the replay finder on them and lists
 * the files found, then hands a chosen result back to the main window through the goToFolder and
 * analyse callbacks. startSearch drives one search at a time: it locks the buttons, empties the
 * list, calls FindFiles with the status label as the finder's label, then fills the model and
 * emits searchFinished. stopSearch only sets a tag on that label, so the stop takes effect inside
 * the running finder. folder_ holds the folder as bytes, and open and chooseFolder keep it and the
 * folder field in step.
 */
#include "search_panel.h"

#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QToolButton>
#include <utility>

#include "file_name_text.h"
#include "search_label.h"
#include "search_result_model.h"
#include "services/file_finder.h"
#include "services/folder_chooser.h"
#include "services/replay_search.h"

// Qt::Tool makes the panel a tool window of parent; every child widget and the model take this
// panel as parent, so Qt deletes them with it.
SearchPanel::SearchPanel(FolderChooser& folders, Callbacks callbacks, QWidget* parent)
    : QWidget(parent, Qt::Tool),
      folders_(folders),
      callbacks_(std::move(callbacks)),
      statusLabel_(new SearchLabel(tr("Где ищем:"), this)),
      folderField_(new QLineEdit(this)),
      chooseButton_(new QToolButton(this)),
      textField_(new QLineEdit(tr("Текст для поиска"), this)),
      subFolders_(new QCheckBox(tr("Подкаталоги"), this)),
      resultView_(new QListView(this)),
      results_(new SearchResultModel(this)),
      findButton_(new QPushButton(tr("Найти"), this)),
      stopButton_(new QPushButton(tr("Стоп"), this)),
      closeButton_(new QPushButton(tr("Закрыть"), this)) {
  setWindowTitle(tr("Найти файл"));

  chooseButton_->setText(QStringLiteral("..."));
  textField_->setToolTip(
      tr("введите сочетание символов, <br>которое должно присутствовать в названии реплея<br>"
         "расширение реплея (w3g) вводить не нужно, оно добавляется автоматически<br>"
         "Получаемая маска: *(текст)*.w3g"));
  // The filter routes the field's events through eventFilter below, which clears the prompt text
  // on a click.
  textField_->installEventFilter(this);
  subFolders_->setChecked(true);
  // Stop stays off until startSearch enables it for the length of a search.
  stopButton_->setEnabled(false);
  resultView_->setModel(results_);
  // Results are read-only lines; a double click opens a result instead of editing it.
  resultView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Every line has the same height, which lets the view skip measuring each line of a long list.
  resultView_->setUniformItemSizes(true);

  auto* layout = new QGridLayout(this);
  layout->addWidget(statusLabel_, 0, 0, 1, 2);
  layout->addWidget(folderField_, 1, 0);
  layout->addWidget(chooseButton_, 1, 1);
  layout->addWidget(new QLabel(tr("Что ищем:"), this), 2, 0, 1, 2);
  layout->addWidget(textField_, 3, 0, 1, 2);
  layout->addWidget(subFolders_, 4, 0, 1, 2);
  layout->addWidget(resultView_, 5, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(findButton_);
  buttons->addWidget(stopButton_);
  buttons->addStretch();
  buttons->addWidget(closeButton_);
  layout->addLayout(buttons, 6, 0, 1, 2);
  resize(360, 420);

  connect(findButton_, &QPushButton::clicked, this, &SearchPanel::startSearch);
  connect(stopButton_, &QPushButton::clicked, this, &SearchPanel::stopSearch);
  // Close only hides the panel; the panel and its results stay for the next open.
  connect(closeButton_, &QPushButton::clicked, this, &QWidget::hide);
  connect(chooseButton_, &QToolButton::clicked, this, &SearchPanel::chooseFolder);
  // The double-clicked row goes to openResult, which maps it back to a record.
  connect(resultView_, &QListView::doubleClicked, this,
          [this](const QModelIndex& index) { openResult(index.row()); });
}

SearchPanel::~SearchPanel() = default;

FinderLabel& SearchPanel::finderLabel() {
  return *statusLabel_;
}

void SearchPanel::open(const std::string& folder) {
  folder_ = folder;
  // FileNameText turns the folder's bytes into the field's text; folder_ keeps the bytes
  // themselves.
  folderField_->setText(FileNameText(folder));
  show();
  raise();
  activateWindow();
}

void SearchPanel::startSearch() {
  // A second search started from inside the first would clear and refill the list the first
  // one is about to fill.
  if (searching_) return;
  const QString text = textField_->text();
  if (text.isEmpty()) {
    statusLabel_->setText(tr("Строка поиска пуста!"));
    return;
  }
  // searching_ is set before the finder runs and cleared after it, so the guard above and
  // isSearching() see the search while it runs.
  searching_ = true;
  findButton_->setEnabled(false);
  stopButton_->setEnabled(true);
  // Tag 0 clears a stop mark left by an earlier Stop; without it the new search would end at once.
  statusLabel_->setTag(0);
  results_->clear();

  // An empty folder field names no folder (the finder would take the current folder, and the
  // results would be paths relative to it).
  const std::string folder = EditedFileName(folderField_->text(), folder_);
  std::vector<FileRecord> found;
  // The mask is built from the text's file-name bytes; the check box decides whether the finder
  // walks the whole tree.
  if (!folder.empty())
    found = FindFiles(folder, ReplaySearchMask(FileNameBytes(text)), *statusLabel_,
                      subFolders_->isChecked());

  // The count is taken before found is moved into the model; it counts files, not list lines.
  const int count = static_cast<int>(found.size());
  results_->setRecords(std::move(found));
  // The state is reset before searchFinished is emitted, so a slot of that signal sees the search
  // ended and may start another.
  searching_ = false;
  findButton_->setEnabled(true);
  stopButton_->setEnabled(false);
  statusLabel_->setText(tr("Где ищем:"));
  emit searchFinished(count);
}

void SearchPanel::stopSearch() {
  // The finder reads this tag on the label it was given; startSearch then lists whatever FindFiles
  // returns.
  statusLabel_->setTag(FinderLabel::kStopTag);
}

void SearchPanel::chooseFolder() {
  // The chooser starts from the folder the field currently names; an empty answer leaves the field
  // and folder_ as they were.
  const std::string chosen = folders_.ChooseFolder(tr("Где ищем:").toStdString(),
                                                   EditedFileName(folderField_->text(), folder_));
  if (chosen.empty()) return;
  folder_ = chosen;
  folderField_->setText(FileNameText(chosen));
}

void SearchPanel::openResult(int line) {
  // A negative row would wrap to a huge index in the size_t cast below.
  if (line < 0) return;
  // OpenResultLine decides from the clicked line what happens: nothing, showing the folder, or
  // showing the folder and analysing the file.
  const ResultOpening opening = OpenResultLine(results_->records(), static_cast<size_t>(line));
  if (!opening.goToFolder) return;
  if (callbacks_.goToFolder) callbacks_.goToFolder(opening.folder);
  // Only an analysed result hides the panel; a folder-only opening leaves it shown.
  if (!opening.analyse) return;
  if (callbacks_.analyse) callbacks_.analyse(opening.path);
  hide();
}

void SearchPanel::keyPressEvent(QKeyEvent* event) {
  // Escape acts as "Закрыть" wherever the focus is in the panel.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    // Clicking the button runs the same hide connection as a mouse click on it.
    closeButton_->click();
    return;
  }
  // Every other key keeps the default handling.
  QWidget::keyPressEvent(event);
}

bool SearchPanel::eventFilter(QObject* watched, QEvent* event) {
  // A click into the search text field takes the prompt text away.
  if (watched == textField_ && event->type() == QEvent::MouseButtonPress &&
      textField_->text() == tr("Текст для поиска"))
    textField_->clear();
  // The event is never consumed here, so the press still reaches the field and places the cursor.
  return QWidget::eventFilter(watched, event);
}
