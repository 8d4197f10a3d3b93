/*
 * Shows the program's prompts as modal Qt message boxes and opens links through the desktop's
 * handler. Ask maps the request's button set, icon and default answer onto a QMessageBox owned by
 * owner_ and runs it with exec. It then maps the pressed button back to a PromptAnswer. The two
 * helpers in the anonymous namespace do the enum mapping in each direction.
 */
#include "qt_prompter.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

namespace {

// None, and any value outside the listed cases, falls out of the switch to NoIcon.
QMessageBox::Icon IconOf(PromptIcon icon) {
  switch (icon) {
    case PromptIcon::Information:
      return QMessageBox::Information;
    case PromptIcon::Warning:
      return QMessageBox::Warning;
    case PromptIcon::Error:
      return QMessageBox::Critical;
    case PromptIcon::Question:
      return QMessageBox::Question;
    case PromptIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

// Ok, and any value not listed, becomes QMessageBox::Ok.
QMessageBox::StandardButton ButtonOf(PromptAnswer answer) {
  switch (answer) {
    case PromptAnswer::Yes:
      return QMessageBox::Yes;
    case PromptAnswer::No:
      return QMessageBox::No;
    case PromptAnswer::Cancel:
      return QMessageBox::Cancel;
    case PromptAnswer::Ok:
      break;
  }
  return QMessageBox::Ok;
}

}  // namespace

PromptAnswer QtPrompter::Ask(const PromptRequest& request) {
  // Any button set other than YesNo and OkCancel shows the single Ok button.
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
  if (request.buttons == PromptButtons::YesNo) buttons = QMessageBox::Yes | QMessageBox::No;
  if (request.buttons == PromptButtons::OkCancel) buttons = QMessageBox::Ok | QMessageBox::Cancel;
  // The program's texts separate lines with "\r" as well as "\n".
  QString text = QString::fromStdString(request.text);
  // The order matters: "\n\r" pairs collapse first, so "a\n\rb" becomes "a\nb" rather than
  // "a\n\nb"; only then does every lone "\r" become "\n".
  text.replace("\n\r", "\n").replace('\r', '\n');
  QMessageBox box(IconOf(request.icon), QString::fromStdString(request.caption), text, buttons,
                  owner_);
  box.setDefaultButton(ButtonOf(request.defaultAnswer));
  if (!request.details.empty()) box.setDetailedText(QString::fromStdString(request.details));
  // Any result other than Yes, No or Cancel, Ok included, answers Ok.
  switch (box.exec()) {
    case QMessageBox::Yes:
      return PromptAnswer::Yes;
    case QMessageBox::No:
      return PromptAnswer::No;
    case QMessageBox::Cancel:
      return PromptAnswer::Cancel;
    default:
      return PromptAnswer::Ok;
  }
}

// Returns whether the desktop took the URL; the text is passed on unchecked.
bool QtDesktop::OpenUrl(const std::string& url) {
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}
