/*
 * Builds the filter panel as a form of five labelled text fields and two combo boxes, filled from
 * kFilterRaces and kFilterRatings. The two buttons' clicks become the panel's signals. filter()
 * reads the panel into a CollectionFilter: the texts as UTF-8 bytes and the boxes as their current
 * indices. Nothing is kept between calls, so each call reads the widgets afresh.
 */
#include "collection_filter_panel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

// QString::toStdString encodes UTF-8, so a Cyrillic name gives two bytes per letter; an empty
// field gives an empty string.
std::string Bytes(const QLineEdit* field) {
  return field->text().toStdString();
}

}  // namespace

CollectionFilterPanel::CollectionFilterPanel(QWidget* parent)
    : QGroupBox(tr("Критерии фильтрации  "), parent) {
  setObjectName("filterPanel");
  setAutoFillBackground(true);
  auto* form = new QFormLayout(this);
  // Each label is translated here; the labels are marked with QT_TRANSLATE_NOOP under this class's
  // context so that tr() finds them.
  const auto field = [&](const char* label, const char* name) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    form->addRow(tr(label), edit);
    return edit;
  };
  fileName_ =
      field(QT_TRANSLATE_NOOP("CollectionFilterPanel", "Имя файла реплея"), "fileNameField");
  mapName_ = field(QT_TRANSLATE_NOOP("CollectionFilterPanel", "Имя карты:"), "mapNameField");
  version_ = field(QT_TRANSLATE_NOOP("CollectionFilterPanel", "Версия игры:"), "versionField");
  nickname_ = field(QT_TRANSLATE_NOOP("CollectionFilterPanel", "Имя игрока:"), "nicknameField");
  comment_ = field(QT_TRANSLATE_NOOP("CollectionFilterPanel", "Комментарий:"), "commentField");
  race_ = new QComboBox(this);
  race_->setObjectName("raceBox");
  for (const char* item : kFilterRaces)
    race_->addItem(tr(item));
  form->addRow(tr("Раса игрока:"), race_);
  rating_ = new QComboBox(this);
  rating_->setObjectName("ratingBox");
  for (const char* item : kFilterRatings)
    rating_->addItem(tr(item));
  form->addRow(tr("Оценка:"), rating_);

  auto* buttons = new QHBoxLayout;
  accept_ = new QPushButton(tr("Принять"), this);
  cancel_ = new QPushButton(tr("Отмена"), this);
  accept_->setDefault(true);
  buttons->addStretch(1);
  buttons->addWidget(accept_);
  buttons->addWidget(cancel_);
  form->addRow(buttons);
  connect(accept_, &QPushButton::clicked, this, &CollectionFilterPanel::accepted);
  connect(cancel_, &QPushButton::clicked, this, &CollectionFilterPanel::cancelled);
  // The width is fixed at 360, and the height is what the form needs.
  resize(360, sizeHint().height());
}

CollectionFilter CollectionFilterPanel::filter() const {
  CollectionFilter filter;
  filter.fileName = Bytes(fileName_);
  filter.mapName = Bytes(mapName_);
  filter.version = Bytes(version_);
  filter.nickname = Bytes(nickname_);
  filter.comment = Bytes(comment_);
  // The indices follow the order of kFilterRaces and kFilterRatings, because the boxes were filled
  // from them in that order.
  filter.raceIndex = race_->currentIndex();
  filter.ratingIndex = rating_->currentIndex();
  return filter;
}
