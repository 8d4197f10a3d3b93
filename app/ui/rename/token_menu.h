#pragma once

#include <QMenu>
#include <QPointer>
#include <functional>

class QLineEdit;

// The menu that inserts the tokens of a naming template ("Список игроков" {Players}, "Версия
// игры" {Version}, ...): choosing an item appends its token, braces included, to the end of a
// template field. One menu may serve several fields: it becomes their context menu, and appends
// to the field it was opened from unless a target chooser decides otherwise.
class TokenMenu : public QMenu {
  Q_OBJECT

 public:
  explicit TokenMenu(QWidget* parent = nullptr);

  // Makes this menu the context menu of `field`. The first field attached is the target until
  // the menu is opened from another one.
  void attachTo(QLineEdit* field);
  // Decides the field each choice appends to, whichever field opened the menu (the options
  // dialog's template field while the options window is active, else the rename panel's).
  // Null gives the decision back to the field the menu was opened from.
  void setTargetChooser(std::function<QLineEdit*()> chooser);

  // The field the next choice appends to (null when there is none).
  QLineEdit* target() const;
  // Appends `token` to the target's text.
  void appendToken(const QString& token);

 signals:
  void tokenAppended(QLineEdit* field, const QString& token);

 private:
  std::function<QLineEdit*()> chooser_;
  QPointer<QLineEdit> lastField_;
};
