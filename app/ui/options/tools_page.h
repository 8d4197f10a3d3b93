#pragma once

#include <QWidget>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
struct QUORVEL_PROPERTY;

// The page "Инструменты": the replay cleaner and the automatic saving of the last replay.
class ToolsPage : public QWidget {
  Q_OBJECT

 public:
  explicit ToolsPage(QWidget* parent = nullptr);

  void load(const QUORVEL_PROPERTY& property);
  void save(QUORVEL_PROPERTY& property) const;
  // The cleaner's days field, the action list and "Удалять в корзину" are enabled exactly while
  // the cleaner is on, the autosave sorting exactly while autosave is on.
  void updateEnabled();

  // The days of the field cut to a whole number (toward zero); nothing when the field holds no
  // number.
  std::optional<int32_t> days() const;

  QCheckBox* cleanerActive() const { return cleanerActive_; }
  QLineEdit* daysField() const { return days_; }
  QComboBox* cleanerAction() const { return cleanerAction_; }
  QCheckBox* recycle() const { return recycle_; }
  QCheckBox* autoSaveActive() const { return autoSaveActive_; }
  QComboBox* autoSaveSort() const { return autoSaveSort_; }

 private:
  QCheckBox* cleanerActive_;
  QLineEdit* days_;
  QComboBox* cleanerAction_;
  QCheckBox* recycle_;
  QCheckBox* autoSaveActive_;
  QComboBox* autoSaveSort_;
};
