#include "view_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "services/translation.h"
#include "settings/configuration.h"

namespace {

std::string NameOf(const QComboBox* list, int index) {
  return index < 0 ? std::string() : list->itemData(index).toByteArray().toStdString();
}

}  // namespace

ViewPage::ViewPage(std::function<void(const std::string&)> applySkin, QWidget* parent)
    : QWidget(parent),
      applySkin_(std::move(applySkin)),
      skinList_(new QComboBox),
      useSkin_(new QCheckBox(tr("Использовать Skin"))),
      showHints_(new QCheckBox(tr("Отображать подсказки в окне выбора реплея"))),
      languageList_(new QComboBox) {
  // The language list reads the same in both languages: whoever cannot read the one shown
  // finds the other.
  languageList_->addItem(QStringLiteral("Как в системе / As the system"), kLanguageAuto);
  languageList_->addItem(QStringLiteral("Русский"), kLanguageRussian);
  languageList_->addItem(QStringLiteral("English"), kLanguageEnglish);
  auto* form = new QFormLayout;
  form->addRow(tr("Skin:"), skinList_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(useSkin_);
  layout->addWidget(showHints_);
  auto* languageForm = new QFormLayout;
  languageForm->addRow(QStringLiteral("Язык / Language:"), languageList_);
  layout->addLayout(languageForm);
  auto* languageNote = new QLabel(tr("Язык меняется при следующем запуске программы."));
  languageNote->setWordWrap(true);
  layout->addWidget(languageNote);
  layout->addStretch(1);
  // Only a choice of the user acts; filling and reloading the list do not.
  connect(skinList_, &QComboBox::activated, this, [this](int index) {
    if (index >= 0 && applySkin_) applySkin_(NameOf(skinList_, index));
  });
}

void ViewPage::setSkins(const std::vector<std::string>& names) {
  const std::string current = currentSkin();
  const QSignalBlocker blocker(skinList_);
  skinList_->clear();
  for (const std::string& name : names) {
    skinList_->addItem(QFile::decodeName(QByteArray::fromStdString(name)),
                       QByteArray::fromStdString(name));
  }
  selectSkin(current);
}

void ViewPage::selectSkin(const std::string& name) {
  const QSignalBlocker blocker(skinList_);
  skinList_->setCurrentIndex(skinList_->findData(QByteArray::fromStdString(name)));
}

std::string ViewPage::currentSkin() const {
  return NameOf(skinList_, skinList_->currentIndex());
}

void ViewPage::load(const QUORVEL_PROPERTY& property) {
  selectSkin(property.SkinName);
  useSkin_->setChecked(property.Load_Skin);
  showHints_->setChecked(property.ShowHintInFileChooser);
  // A value the list does not know shows no item and is kept.
  languageList_->setCurrentIndex(
      languageList_->findData(QString::fromStdString(property.Language)));
}

void ViewPage::save(QUORVEL_PROPERTY& property) const {
  // A skin that is not in the folder (any more) shows no item: its name stays.
  if (skinList_->currentIndex() >= 0) property.SkinName = currentSkin();
  property.Load_Skin = useSkin_->isChecked();
  property.ShowHintInFileChooser = showHints_->isChecked();
  if (languageList_->currentIndex() >= 0) {
    property.Language = languageList_->currentData().toString().toStdString();
  }
}
