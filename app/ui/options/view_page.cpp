#include "view_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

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
      showHints_(new QCheckBox(tr("Отображать подсказки в окне выбора реплея"))) {
  auto* form = new QFormLayout;
  form->addRow(tr("Skin:"), skinList_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(useSkin_);
  layout->addWidget(showHints_);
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
}

void ViewPage::save(QUORVEL_PROPERTY& property) const {
  // A skin that is not in the folder (any more) shows no item: its name stays.
  if (skinList_->currentIndex() >= 0) property.SkinName = currentSkin();
  property.Load_Skin = useSkin_->isChecked();
  property.ShowHintInFileChooser = showHints_->isChecked();
}
