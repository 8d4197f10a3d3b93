/*
 * Builds the tools page with two groups: the cleaner (on or off, age in days, action, recycle bin)
 * and autosave (on or off, sort order). load and save map these controls to keys of the record.
 * List items are matched to stored integers by their position, and the days come back through
 * days(), which accepts a point or a comma and cuts fractions. updateEnabled ties the enabled
 * state of the dependent controls to the two check boxes after each click and after each load.
 */
#include "tools_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

#include "services/replay_sort.h"
#include "settings/configuration.h"

namespace {

// Selects item `value` of `list`; a value without an item shows none.
void SelectItem(QComboBox* list, int32_t value) {
  // A value out of range selects no item rather than the first or last one; for example, 5 for a
  // list of three items, or any negative value.
  list->setCurrentIndex(value >= 0 && value < list->count() ? value : -1);
}

// The item of `list` into `field`; no selection leaves the field as it was.
void StoreItem(const QComboBox* list, int32_t& field) {
  // Works together with SelectItem: a stored value that showed no item is written back unchanged
  // instead of becoming -1.
  if (list->currentIndex() >= 0) field = list->currentIndex();
}

}  // namespace

ToolsPage::ToolsPage(QWidget* parent)
    : QWidget(parent),
      cleanerActive_(new QCheckBox(tr("Активно"))),
      days_(new QLineEdit),
      cleanerAction_(new QComboBox),
      recycle_(new QCheckBox(tr("Удалять в корзину"))),
      autoSaveActive_(new QCheckBox(tr("Активно"))),
      autoSaveSort_(new QComboBox) {
  // The lists of the sort service, in the program's language.
  for (const char* caption : CleanerActionCaptions())
    cleanerAction_->addItem(QCoreApplication::translate("ReplaySort", caption));
  // Item positions must follow the order of the caption lists, since load and save store the
  // position as the key's value.
  for (const char* caption : SortCriterionCaptions())
    autoSaveSort_->addItem(QCoreApplication::translate("ReplaySort", caption));
  // A number of days; a fraction typed in is cut when saved.
  // with a point or a comma, as the user's habit is.
  days_->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("\\d{0,9}([.,]\\d{0,3})?")), days_));
  days_->setMaximumWidth(80);

  auto* cleaner = new QGroupBox(tr("Чистка реплеев"));
  auto* cleanerLayout = new QVBoxLayout(cleaner);
  cleanerLayout->addWidget(cleanerActive_);
  auto* daysRow = new QHBoxLayout;
  daysRow->addWidget(new QLabel(tr("Чистить через:")));
  daysRow->addWidget(days_);
  daysRow->addWidget(new QLabel(tr("дней")));
  daysRow->addStretch(1);
  cleanerLayout->addLayout(daysRow);
  auto* actionRow = new QHBoxLayout;
  actionRow->addWidget(new QLabel(tr("Действие")));
  actionRow->addWidget(cleanerAction_, 1);
  cleanerLayout->addLayout(actionRow);
  cleanerLayout->addWidget(recycle_);

  auto* autoSave = new QGroupBox(tr("Автосохранение"));
  auto* autoSaveLayout = new QVBoxLayout(autoSave);
  autoSaveLayout->addWidget(autoSaveActive_);
  auto* sortRow = new QHBoxLayout;
  sortRow->addWidget(new QLabel(tr("Сортировка:")));
  sortRow->addWidget(autoSaveSort_, 1);
  autoSaveLayout->addLayout(sortRow);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(cleaner);
  layout->addWidget(autoSave);
  layout->addStretch(1);

  // clicked is emitted only by user action, never by setChecked, so load calls updateEnabled
  // itself.
  connect(cleanerActive_, &QCheckBox::clicked, this, &ToolsPage::updateEnabled);
  connect(autoSaveActive_, &QCheckBox::clicked, this, &ToolsPage::updateEnabled);
}

void ToolsPage::updateEnabled() {
  const bool cleaning = cleanerActive_->isChecked();
  days_->setEnabled(cleaning);
  cleanerAction_->setEnabled(cleaning);
  recycle_->setEnabled(cleaning);
  autoSaveSort_->setEnabled(autoSaveActive_->isChecked());
}

std::optional<int32_t> ToolsPage::days() const {
  // The validator allows an empty field; it fails to parse below, and days() then gives nothing.
  QString text = days_->text().trimmed();
  // The C locale takes only a point as the decimal separator, whatever the system locale is, so a
  // comma becomes a point first. For example, "12,7" becomes 12.7 and is cut to 12.
  text.replace(',', '.');
  bool ok = false;
  const double value = QLocale::c().toDouble(text, &ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  const double cut = std::trunc(value);
  // Casting a double outside the int32_t range to int32_t is undefined behaviour, so such values
  // give nothing.
  if (cut < std::numeric_limits<int32_t>::min() || cut > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(cut);
}

void ToolsPage::load(const QUORVEL_PROPERTY& property) {
  cleanerActive_->setChecked(property.Quorvel_w3gCleaner);
  days_->setText(QString::number(property.Quorvel_DeleteDays));
  SelectItem(cleanerAction_, property.w3gCleanerTypesort);
  recycle_->setChecked(property.Quorvel_KOP3UHA);
  autoSaveActive_->setChecked(property.AutoSave);
  SelectItem(autoSaveSort_, property.Quorvel_TypeSort);
  // setChecked emits no clicked, so the enabled state is set here from the loaded values.
  updateEnabled();
}

void ToolsPage::save(QUORVEL_PROPERTY& property) const {
  property.Quorvel_w3gCleaner = cleanerActive_->isChecked();
  // A days field that cannot be read keeps the stored number instead of writing zero.
  if (const std::optional<int32_t> value = days()) property.Quorvel_DeleteDays = *value;
  StoreItem(cleanerAction_, property.w3gCleanerTypesort);
  property.Quorvel_KOP3UHA = recycle_->isChecked();
  property.AutoSave = autoSaveActive_->isChecked();
  StoreItem(autoSaveSort_, property.Quorvel_TypeSort);
}
