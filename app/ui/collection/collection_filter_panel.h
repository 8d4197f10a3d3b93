#pragma once

#include <QGroupBox>

#include "services/collection/collection_view.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// The collection window's filter panel "Критерии фильтрации  ": five text fields, the race and
// rating boxes, "Принять" and "Отмена".
class CollectionFilterPanel : public QGroupBox {
  Q_OBJECT

 public:
  explicit CollectionFilterPanel(QWidget* parent = nullptr);

  // The panel as the user left it.
  CollectionFilter filter() const;

  QLineEdit* fileNameField() const { return fileName_; }
  QLineEdit* mapNameField() const { return mapName_; }
  QLineEdit* versionField() const { return version_; }
  QLineEdit* nicknameField() const { return nickname_; }
  QLineEdit* commentField() const { return comment_; }
  QComboBox* raceBox() const { return race_; }
  QComboBox* ratingBox() const { return rating_; }
  QPushButton* acceptButton() const { return accept_; }
  QPushButton* cancelButton() const { return cancel_; }

 signals:
  void accepted();
  void cancelled();

 private:
  QLineEdit* fileName_;
  QLineEdit* mapName_;
  QLineEdit* version_;
  QLineEdit* nickname_;
  QLineEdit* comment_;
  QComboBox* race_;
  QComboBox* rating_;
  QPushButton* accept_;
  QPushButton* cancel_;
};
