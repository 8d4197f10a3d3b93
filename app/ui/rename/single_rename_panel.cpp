/*
 * A panel that floats over its parent window and renames one file. open loads the file into
 * SingleRename, fills the template field and shows the expansion. ">" writes the edited template
 * back, refreshes the main context's result and applies it again. "Принять" hides the panel, takes
 * the edited name, calls Accept and reports the status. Resize events of the parent are filtered
 * to keep the panel centred.
 */
#include "single_rename_panel.h"

#include <algorithm>

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "file_name_text.h"
#include "services/operation_report.h"
#include "token_menu.h"

SingleRenamePanel::SingleRenamePanel(TQuorvel_Is_Here& main, QWidget* parent)
    : QFrame(parent),
      main_(main),
      templateField_(new QLineEdit(this)),
      newNameField_(new QLineEdit(this)),
      applyButton_(new QToolButton(this)),
      acceptButton_(new QPushButton(tr("Принять"), this)),
      cancelButton_(new QPushButton(tr("Отмена"), this)),
      tokenMenu_(new TokenMenu(this)) {
  setObjectName("renamePanel");
  setFrameShape(QFrame::StyledPanel);
  setFrameShadow(QFrame::Raised);
  // The panel lies over the window's other widgets: it hides what lies beneath it.
  setAutoFillBackground(true);
  applyButton_->setText(QStringLiteral(">"));
  applyButton_->setToolTip(tr("Применить изменения в шаблоне"));
  // The template field gets the token menu as its context menu; as the first field attached, it
  // becomes the menu's default target.
  tokenMenu_->attachTo(templateField_);

  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(tr("Шаблон:"), this), 0, 0);
  layout->addWidget(templateField_, 0, 1);
  layout->addWidget(applyButton_, 0, 2);
  layout->addWidget(new QLabel(tr("Новое имя:"), this), 1, 0);
  // The new-name field spans columns 1 and 2, under both the template field and ">".
  layout->addWidget(newNameField_, 1, 1, 1, 2);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  buttons->addWidget(acceptButton_);
  buttons->addWidget(cancelButton_);
  layout->addLayout(buttons, 2, 0, 1, 3);
  setMinimumWidth(560);

  connect(applyButton_, &QToolButton::clicked, this, &SingleRenamePanel::applyTemplate);
  connect(acceptButton_, &QPushButton::clicked, this, &SingleRenamePanel::accept);
  connect(cancelButton_, &QPushButton::clicked, this, &SingleRenamePanel::cancel);
  // Stays hidden until open().
  hide();
  // The parent's resize events reach eventFilter, which centres the panel again; without a parent
  // nothing is watched.
  if (parent != nullptr) parent->installEventFilter(this);
}

void SingleRenamePanel::open(const std::string& folder, const std::string& fileName) {
  // Open runs first, because TemplateText and NewName are read from what it loaded.
  rename_.Open(main_, folder, fileName);
  templateField_->setText(QString::fromStdString(rename_.TemplateText()));
  showNewName();
  // Every field at its full size, in the middle of the window.
  adjustSize();
  // Centred after adjustSize, so that the centring uses the final size.
  centre();
  show();
  // Raised above its siblings, since it lies over them.
  raise();
}

bool SingleRenamePanel::eventFilter(QObject* watched, QEvent* event) {
  // Only watches: the event is always passed on.
  if (watched == parentWidget() && event->type() == QEvent::Resize) centre();
  return QFrame::eventFilter(watched, event);
}

void SingleRenamePanel::centre() {
  const QWidget* area = parentWidget();
  // A panel without a parent, or one shown as its own window, is not moved.
  if (area == nullptr || isWindow()) return;
  // Clamped at 0: e.g. a 500-pixel-wide area and a 560-pixel panel give (500 - 560) / 2 = -30, so
  // x becomes 0 and the left edge stays visible.
  move(std::max(0, (area->width() - width()) / 2), std::max(0, (area->height() - height()) / 2));
}

void SingleRenamePanel::applyTemplate() {
  // Assigns through the reference that TemplateText returns.
  rename_.TemplateText() = templateField_->text().toStdString();
  // The main context's result is refreshed before the template is applied to it.
  RefreshResult(main_);
  rename_.ApplyTemplate(main_);
  showNewName();
}

void SingleRenamePanel::accept() {
  // Hidden first, so the panel is gone before any report is shown.
  hide();
  // A name the user did not touch keeps the bytes the template gave it.
  rename_.NewName() = EditedFileName(newNameField_->text(), rename_.NewName());
  // Copied before Accept, so the report names the file as it was before the rename.
  const std::string path = rename_.Path();
  lastStatus_ = rename_.Accept();
  if (main_.Prompts != nullptr) {
    ShowReport(*main_.Prompts, ReportSingleRename(path, lastStatus_, rename_.NewName(),
                                                  rename_.problem(), rename_.error()));
  }
  // Emitted whatever the status, including refusals.
  emit accepted();
}

void SingleRenamePanel::cancel() {
  hide();
  rename_.Cancel();
}

void SingleRenamePanel::showNewName() {
  newNameField_->setText(FileNameText(rename_.NewName()));
  // The cursor goes to 0 so that the start of a long name is visible.
  newNameField_->setCursorPosition(0);
}
