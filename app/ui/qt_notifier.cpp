/*
 * Shows a notice without waiting for it. While the main window is absent, hidden or minimized, the
 * notice goes to the tray if the tray takes it; otherwise it appears as a message box.
 */
#include "qt_notifier.h"

#include <QMessageBox>
#include <QWidget>

#include "tray/program_tray.h"

void QtNotifier::Notify(const PromptRequest& notice) {
  const QString caption = QString::fromStdString(notice.caption);
  const QString text = QString::fromStdString(notice.text);
  const bool hidden = window_ == nullptr || !window_->isVisible() || window_->isMinimized();
  // If the tray cannot show the message, the box is used even for a hidden window.
  if (hidden && tray_ != nullptr && tray_->ShowMessage(caption, text)) return;
  // Error notices get the critical icon; every other icon is shown as a warning.
  auto* box = new QMessageBox(
      notice.icon == PromptIcon::Error ? QMessageBox::Critical : QMessageBox::Warning, caption,
      text, QMessageBox::Ok, window_);
  // The box is not run with exec; it deletes itself when closed, so notices leave no boxes behind.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  if (!notice.details.empty()) box->setDetailedText(QString::fromStdString(notice.details));
  box->show();
}
