/*
 * A menu of template tokens shared by several line edits. The constructor adds one action per
 * TokenMenuItems entry. attachTo hooks a field's context-menu request so it pops this menu up and
 * remembers the field. appendToken writes into target(), which is the chooser's answer when a
 * chooser is set, else the last field that opened the menu.
 */
#include "token_menu.h"

#include <QCoreApplication>
#include <QLineEdit>

#include "services/naming_template.h"

TokenMenu::TokenMenu(QWidget* parent) : QMenu(parent) {
  for (const TokenMenuItem& item : TokenMenuItems()) {
    // Tokens are taken as UTF-8; captions are translated in the "NamingTemplate" context.
    const QString token = QString::fromUtf8(item.token);
    QAction* action = addAction(QCoreApplication::translate("NamingTemplate", item.caption));
    connect(action, &QAction::triggered, this, [this, token] { appendToken(token); });
  }
}

void TokenMenu::attachTo(QLineEdit* field) {
  // A QPointer turns null when the field is destroyed; target() then gives null and appendToken
  // does nothing.
  if (lastField_.isNull()) lastField_ = field;
  // Replaces the field's own edit context menu with this one.
  field->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(field, &QLineEdit::customContextMenuRequested, this, [this, field](const QPoint& at) {
    lastField_ = field;
    popup(field->mapToGlobal(at));
  });
}

void TokenMenu::setTargetChooser(std::function<QLineEdit*()> chooser) {
  chooser_ = std::move(chooser);
}

QLineEdit* TokenMenu::target() const {
  // A chooser that returns null also makes appendToken do nothing.
  return chooser_ ? chooser_() : lastField_.data();
}

void TokenMenu::appendToken(const QString& token) {
  QLineEdit* field = target();
  if (field == nullptr) return;
  // Appends at the end whatever the cursor position, by setting the whole text anew.
  field->setText(field->text() + token);
  emit tokenAppended(field, token);
}
