#pragma once

#include <QFrame>

class QLabel;

// The frame of the main window's side bar: the links "Анализатор" (shows the analysis pages) and
// "Настройки" (does nothing). The side bar is one pixel wide, so the frame is not seen in normal
// use.
class TFrame1 : public QFrame {
  Q_OBJECT

 public:
  explicit TFrame1(QWidget* parent = nullptr);

  QLabel* analyserLink() const { return analyser_; }
  QLabel* settingsLink() const { return settings_; }

 signals:
  void analyserClicked();

 private:
  QLabel* analyser_;
  QLabel* settings_;
};
