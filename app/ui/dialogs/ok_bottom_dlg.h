#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

// The warning dialog "Предупреждение": what to do when a replay's map could not be read, with the
// check box "Больше не показывать это предупреждение" (kept between showings) and "OK".
class TOKBottomDlg : public QDialog {
  Q_OBJECT

 public:
  // The eighteen lines of the text, each as it stands (trailing spaces included); each is shown
  // translated.
  static const char* const kLines[18];

  explicit TOKBottomDlg(QWidget* parent = nullptr);

  // Shows the dialog modally without waiting for it; `closed` gets the state of the check box
  // when it is closed (null: nothing is told).
  void ShowWarning(std::function<void(bool dontShowAgain)> closed = {});

  QLabel* text() const { return text_; }
  QCheckBox* dontShowAgain() const { return dontShowAgain_; }
  QPushButton* okButton() const { return ok_; }

 private:
  QLabel* text_;
  QCheckBox* dontShowAgain_;
  QPushButton* ok_;
  std::function<void(bool)> closed_;
};
