/*
 * Lays out the general options page and maps its widgets one to one onto QUORVEL_PROPERTY fields
 * in load and save. Each FolderField gets the same caption as its form row, so the folder question
 * shows that caption too. The association button is placed here and reached through its accessor.
 */
#include "general_page.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "folder_field.h"
#include "settings/configuration.h"

GeneralPage::GeneralPage(FolderChooser& chooser, QWidget* parent)
    : QWidget(parent),
      replaysFolder_(new FolderField(tr("Папка для реплеев:"), chooser)),
      sortFolder_(new FolderField(tr("Папка для сортировки:"), chooser)),
      myFolder_(new FolderField(tr("Моя папка:"), chooser)),
      autoSaveMode_(new QCheckBox(tr("Автосохранение"))),
      quickView_(new QCheckBox(tr("Быстрый просмотр"))),
      log_(new QCheckBox(tr("Вести лог"))),
      onlyInsideMpq_(new QCheckBox(tr("Использовать только внутренние mpq"))),
      singleClick_(new QCheckBox(tr("Анализировать реплеи по одному клику"))),
      associateButton_(new QPushButton(tr("Ассоциировать с расширением w3g "))) {
  auto* other = new QGroupBox(tr("Другое"));
  auto* folders = new QFormLayout(other);
  folders->addRow(tr("Папка для реплеев:"), replaysFolder_);
  folders->addRow(tr("Папка для сортировки:"), sortFolder_);
  folders->addRow(tr("Моя папка:"), myFolder_);

  auto* modes = new QGroupBox(tr("Режимы работы"));
  auto* modeLayout = new QVBoxLayout(modes);
  for (QCheckBox* box : {autoSaveMode_, quickView_, log_, onlyInsideMpq_, singleClick_}) {
    modeLayout->addWidget(box);
  }

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(other);
  layout->addWidget(modes);
  // Not auto-default, so pressing Enter in the dialog does not press it. Left alignment keeps it
  // at its natural width instead of stretching.
  associateButton_->setAutoDefault(false);
  layout->addWidget(associateButton_, 0, Qt::AlignLeft);
  layout->addStretch(1);
}

void GeneralPage::load(const QUORVEL_PROPERTY& property) {
  replaysFolder_->setPath(property.ReplaysFolder);
  sortFolder_->setPath(property.Sort_Directory);
  // My_Folder passes through ShownMyFolder here and through StoredMyFolder in save. Keep the two
  // calls paired so a load followed by a save writes back the stored form.
  myFolder_->setPath(ShownMyFolder(property.My_Folder));
  autoSaveMode_->setChecked(property.AutoSaveMode);
  quickView_->setChecked(property.QMode);
  log_->setChecked(property.parser_log);
  onlyInsideMpq_->setChecked(property.OnlyInsideMpqMode);
  // The box captioned for single-click analysis reads and writes DoubleClickMod as it stands,
  // without inversion.
  singleClick_->setChecked(property.DoubleClickMod);
}

void GeneralPage::save(QUORVEL_PROPERTY& property) const {
  property.ReplaysFolder = replaysFolder_->path();
  property.Sort_Directory = sortFolder_->path();
  property.My_Folder = StoredMyFolder(myFolder_->path());
  property.AutoSaveMode = autoSaveMode_->isChecked();
  property.QMode = quickView_->isChecked();
  property.parser_log = log_->isChecked();
  property.OnlyInsideMpqMode = onlyInsideMpq_->isChecked();
  property.DoubleClickMod = singleClick_->isChecked();
}
