/*
 * Builds the comment panel: a text field that takes all the spare height, above a right-aligned
 * row of the two buttons. Their clicks are passed on as the panel's accepted and cancelled
 * signals. The panel neither hides itself nor reads its field; whoever listens to the signals does
 * that.
 */
#include "collection_comment_panel.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CollectionCommentPanel::CollectionCommentPanel(QWidget* parent) : QFrame(parent) {
  setObjectName("commentPanel");
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  field_ = new QPlainTextEdit(this);
  field_->setObjectName("commentField");
  layout->addWidget(field_, 1);
  auto* buttons = new QHBoxLayout;
  accept_ = new QPushButton(tr("Принять"), this);
  cancel_ = new QPushButton(tr("Отмена"), this);
  buttons->addStretch(1);
  buttons->addWidget(accept_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  connect(accept_, &QPushButton::clicked, this, &CollectionCommentPanel::accepted);
  connect(cancel_, &QPushButton::clicked, this, &CollectionCommentPanel::cancelled);
  resize(360, 180);
}
