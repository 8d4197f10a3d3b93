/*
 * Edits the APM graph's curves live. Each change reads all curves through GraphCurveAccess, alters
 * a copy and stores it back, so the page keeps no curve data beyond the index curve_. The base
 * controls rewrite the width and style of every curve; the per-player controls edit the one curve
 * chosen from the player list. showing_ is raised whenever controls are filled from values, so
 * their change signals store nothing.
 */
#include "graph_page.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "curve_pen.h"
#include "line_style_combo_box.h"
#include "services/colour_chooser.h"
#include "settings/configuration.h"

namespace {

// Both width spin boxes share this range, so QSpinBox clamps loaded values that fall outside it.
QSpinBox* WidthBox() {
  auto* box = new QSpinBox;
  box->setRange(kMinCurveWidth, kMaxCurveWidth);
  return box;
}

}  // namespace

// The style boxes paint through callbacks that read the width boxes and the current curve's colour
// at paint time. That is why width changes call update() on them.
GraphPage::GraphPage(GraphCurveAccess access, ColourChooser& colours, QWidget* parent)
    : QWidget(parent),
      access_(std::move(access)),
      colours_(colours),
      baseWidth_(WidthBox()),
      baseStyle_(new LineStyleComboBox([this] { return baseWidth_->value(); },
                                       [] { return QColor(Qt::blue); })),
      playerList_(new QComboBox),
      colourButton_(new QPushButton),
      playerStyle_(new LineStyleComboBox([this] { return playerWidth_->value(); },
                                         [this] { return CurveColour(curves()[curve_].colour); })),
      playerWidth_(WidthBox()),
      applyAllButton_(new QPushButton(tr("Применить для всех"))) {
  auto* base = new QGroupBox(tr("Базовые настройки (сохраняются)"));
  auto* baseForm = new QFormLayout(base);
  baseForm->addRow(tr("Толщина линий"), baseWidth_);
  baseForm->addRow(tr("Стиль линий"), baseStyle_);

  auto* current = new QGroupBox(tr("Найстройки текущего графика"));
  auto* currentForm = new QFormLayout(current);
  playerList_->setToolTip(tr("Список игроков"));
  playerList_->setPlaceholderText(tr("Список игроков"));
  currentForm->addRow(tr("Список игроков"), playerList_);
  colourButton_->setAutoDefault(false);
  colourButton_->setMinimumWidth(60);
  currentForm->addRow(tr("Цвет:"), colourButton_);
  currentForm->addRow(tr("Стиль линий"), playerStyle_);
  currentForm->addRow(tr("Толщина линий"), playerWidth_);
  applyAllButton_->setAutoDefault(false);
  currentForm->addRow(applyAllButton_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(base);
  layout->addWidget(current);
  layout->addStretch(1);

  // A base width change repaints the base style preview, then rewrites every curve unless values
  // are being shown.
  connect(baseWidth_, &QSpinBox::valueChanged, this, [this] {
    baseStyle_->update();
    applyBase();
  });
  connect(baseStyle_, &QComboBox::currentIndexChanged, this, [this] { applyBase(); });
  connect(playerList_, &QComboBox::activated, this, &GraphPage::choosePlayer);
  connect(colourButton_, &QPushButton::clicked, this, &GraphPage::chooseColour);
  connect(playerWidth_, &QSpinBox::valueChanged, this, [this](int width) {
    playerStyle_->update();
    changeCurrent([width](CurveSetting& setting) { setting.width = width; });
  });
  // Index -1 means no style is chosen, which showCurve sets for an out-of-range style. It must not
  // be stored as a style.
  connect(playerStyle_, &QComboBox::currentIndexChanged, this, [this](int style) {
    if (style < 0) return;
    changeCurrent(
        [style](CurveSetting& setting) { setting.style = static_cast<CurveStyle>(style); });
  });
  connect(applyAllButton_, &QPushButton::clicked, this, &GraphPage::applyToAll);
  // Fills the per-player controls from curve 0 so they match the graph before any player is
  // chosen.
  showCurve();
}

CurveSettings GraphPage::curves() const {
  return access_.curves ? access_.curves() : CurveSettings{};
}

void GraphPage::store(int curve, const CurveSetting& setting) {
  if (access_.setCurve) access_.setCurve(curve, setting);
}

void GraphPage::load(const QUORVEL_PROPERTY& property) {
  // Showing the saved values is no change of the curves.
  showing_ = true;
  baseWidth_->setValue(property.CurrentLineWidth);
  // A stored style outside 0..kCurveStyleCount-1 leaves the box empty (-1). save then skips the
  // style, so the stored value is kept unchanged.
  baseStyle_->setCurrentIndex(property.CurrentLineStyle >= 0 &&
                                      property.CurrentLineStyle < kCurveStyleCount
                                  ? property.CurrentLineStyle
                                  : -1);
  showing_ = false;
  showCurve();
}

void GraphPage::save(QUORVEL_PROPERTY& property) const {
  property.CurrentLineWidth = baseWidth_->value();
  if (baseStyle_->currentIndex() >= 0) property.CurrentLineStyle = baseStyle_->currentIndex();
}

void GraphPage::clearPlayers() {
  playerList_->clear();
}

void GraphPage::addPlayer(const QString& name, int curve) {
  // Curves outside 0..kCurveCount-1 are dropped, so each item's data is a valid curve index. For
  // example, addPlayer(name, 3) adds an item whose data 3 is later copied into curve_ by
  // choosePlayer.
  if (curve < 0 || curve >= kCurveCount) return;
  playerList_->addItem(name, curve);
}

void GraphPage::choosePlayer(int item) {
  if (item < 0 || item >= playerList_->count()) return;
  curve_ = playerList_->itemData(item).toInt();
  showCurve();
}

void GraphPage::chooseColour() {
  const CurveSetting setting = curves()[curve_];
  const std::optional<uint32_t> colour =
      colours_.ChooseColour(tr("Цвет:").toStdString(), setting.colour);
  if (!colour) return;
  // The change is stored first; showCurve then repaints the button in the new colour.
  changeCurrent([&](CurveSetting& changed) { changed.colour = *colour; });
  showCurve();
}

void GraphPage::applyToAll() {
  // Nothing is applied while no style is chosen. Each curve keeps its own colour and takes only
  // the width and style.
  if (playerStyle_->currentIndex() < 0) return;
  const CurveSettings all = curves();
  for (int curve = 0; curve < kCurveCount; ++curve) {
    CurveSetting setting = all[curve];
    setting.width = playerWidth_->value();
    setting.style = static_cast<CurveStyle>(playerStyle_->currentIndex());
    store(curve, setting);
  }
}

void GraphPage::applyBase() {
  // Skipped while saved values are being loaded, so opening the dialog does not overwrite the
  // per-curve settings.
  if (showing_ || baseStyle_->currentIndex() < 0) return;
  const CurveSettings all = curves();
  for (int curve = 0; curve < kCurveCount; ++curve) {
    CurveSetting setting = all[curve];
    setting.width = baseWidth_->value();
    setting.style = static_cast<CurveStyle>(baseStyle_->currentIndex());
    store(curve, setting);
  }
  showCurve();
}

void GraphPage::changeCurrent(const std::function<void(CurveSetting&)>& change) {
  // Ignores the signals raised while load or showCurve fills the controls.
  if (showing_) return;
  CurveSetting setting = curves()[curve_];
  change(setting);
  store(curve_, setting);
}

void GraphPage::showCurve() {
  const CurveSetting setting = curves()[curve_];
  showing_ = true;
  playerWidth_->setValue(setting.width);
  const int style = static_cast<int>(setting.style);
  playerStyle_->setCurrentIndex(style >= 0 && style < kCurveStyleCount ? style : -1);
  showing_ = false;
  const QColor colour = CurveColour(setting.colour);
  colourButton_->setStyleSheet(QStringLiteral("background-color: %1;").arg(colour.name()));
  colourButton_->setToolTip(colour.name());
  // Repaints the closed style box, whose line uses the curve's colour read at paint time.
  playerStyle_->update();
}
