/*
 * Declares the general options page. The page owns its folder fields, mode boxes and association
 * button and exposes each through an accessor so the dialog can connect and test them. load and
 * save move values between these widgets and QUORVEL_PROPERTY.
 */
#pragma once

#include <QWidget>

// Forward declarations suffice because the page holds only pointers and references to these types.
class FolderChooser;
class FolderField;
class QCheckBox;
class QPushButton;
struct QUORVEL_PROPERTY;

// The page "Общие": the replays, sort and own folders, the working modes and the association of
// replay files with the program.
class GeneralPage : public QWidget {
  Q_OBJECT

 public:
  GeneralPage(FolderChooser& chooser, QWidget* parent = nullptr);

  void load(const QUORVEL_PROPERTY& property);
  void save(QUORVEL_PROPERTY& property) const;

  FolderField* replaysFolder() const { return replaysFolder_; }
  FolderField* sortFolder() const { return sortFolder_; }
  FolderField* myFolder() const { return myFolder_; }
  QCheckBox* autoSaveMode() const { return autoSaveMode_; }
  QCheckBox* quickView() const { return quickView_; }
  QCheckBox* log() const { return log_; }
  QCheckBox* onlyInsideMpq() const { return onlyInsideMpq_; }
  QCheckBox* singleClick() const { return singleClick_; }
  QPushButton* associateButton() const { return associateButton_; }

 private:
  FolderField* replaysFolder_;
  FolderField* sortFolder_;
  FolderField* myFolder_;
  QCheckBox* autoSaveMode_;
  QCheckBox* quickView_;
  QCheckBox* log_;
  QCheckBox* onlyInsideMpq_;
  QCheckBox* singleClick_;
  QPushButton* associateButton_;
};
