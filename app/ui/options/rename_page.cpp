#include "rename_page.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "file_name_text.h"
#include "settings/configuration.h"

namespace {

// The race label styles of the list's items: whole name, three letters, one letter.
constexpr int32_t kRaceLabels[] = {0, 6, 12};

}  // namespace

RenamePage::RenamePage(QWidget* parent)
    : QWidget(parent),
      template_(new QLineEdit),
      allies_(new QLineEdit),
      opponents_(new QLineEdit),
      raceLabel_(new QComboBox) {
  raceLabel_->addItems({tr("целиком (Human)"), tr("3 буквы (Hum)"), tr("1 буква (H)")});
  // No item until a reload finds the stored value among them: a save then keeps any other.
  raceLabel_->setCurrentIndex(-1);
  auto* group = new QGroupBox(tr("Шаблон для переименовывания"));
  auto* form = new QFormLayout(group);
  form->addRow(template_);
  form->addRow(tr("Разделитель союзников"), allies_);
  form->addRow(tr("Разделитель противников"), opponents_);
  form->addRow(tr("Отображение расы"), raceLabel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addStretch(1);
}

void RenamePage::load(const QUORVEL_PROPERTY& property) {
  loadedTemplate_ = property.Quorvel_Template;
  loadedAllies_ = property.Quorvel_TagPlayersTeamR;
  loadedOpponents_ = property.Quorvel_TagPlayersVersus;
  template_->setText(FileNameText(property.Quorvel_Template));
  allies_->setText(FileNameText(property.Quorvel_TagPlayersTeamR));
  opponents_->setText(FileNameText(property.Quorvel_TagPlayersVersus));
  // Another value leaves the selection as it was.
  for (int item = 0; item < 3; ++item) {
    if (property.Quorvel_TagPlayersName == kRaceLabels[item]) raceLabel_->setCurrentIndex(item);
  }
}

void RenamePage::save(QUORVEL_PROPERTY& property) const {
  property.Quorvel_Template = EditedFileName(template_->text(), loadedTemplate_);
  property.Quorvel_TagPlayersTeamR = EditedFileName(allies_->text(), loadedAllies_);
  property.Quorvel_TagPlayersVersus = EditedFileName(opponents_->text(), loadedOpponents_);
  const int item = raceLabel_->currentIndex();
  if (item >= 0 && item < 3) property.Quorvel_TagPlayersName = kRaceLabels[item];
}
