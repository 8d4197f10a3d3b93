#pragma once

#include <QWidget>
#include <string>

class QComboBox;
class QLineEdit;
struct QUORVEL_PROPERTY;

// The page "Переименование": the naming template, the separators of allies and opponents and
// how races are written.
class RenamePage : public QWidget {
  Q_OBJECT

 public:
  explicit RenamePage(QWidget* parent = nullptr);

  void load(const QUORVEL_PROPERTY& property);
  void save(QUORVEL_PROPERTY& property) const;

  QLineEdit* templateField() const { return template_; }
  QLineEdit* alliesField() const { return allies_; }
  QLineEdit* opponentsField() const { return opponents_; }
  QComboBox* raceLabel() const { return raceLabel_; }

 private:
  QLineEdit* template_;
  QLineEdit* allies_;
  QLineEdit* opponents_;
  QComboBox* raceLabel_;
  // The texts as the record held them when the page was loaded: a field the user left alone
  // gives them back byte for byte, also bytes that are no valid text.
  std::string loadedTemplate_;
  std::string loadedAllies_;
  std::string loadedOpponents_;
};
