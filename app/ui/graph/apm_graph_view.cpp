/*
 * Builds the APM chart page: a row of tools, a chart of twelve line series, a player choice list
 * floating over the chart, and the text list below it in a splitter. prepare fills the choice list
 * and setData stores the copy of the analysis. draw then computes points for the ticked players at
 * interval_, replaces every series and respaces the axes in updateAxes. Ticks, the interval box
 * and clicks on a curve all funnel into draw or showTextsAt, which ask for the first page instead
 * when there is no copy or quick view is on. The filling_ flag separates the program's own changes
 * to the choice list from the user's.
 */
#include "graph/apm_graph_view.h"

#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QListWidget>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "curve_pen.h"
#include "services/chosen_file_save.h"
#include "services/file_chooser.h"
#include "services/program_log.h"
#include "services/prompt.h"
#include "views/line_list_view.h"

namespace {

// How much one press of "+" and "-" zooms.
constexpr double kZoomInFactor = 1.05;
// The two factors are not reciprocals: one "+" then one "-" leaves 1.05 × 0.95 = 0.9975 of the
// size, so only "O" returns exactly to the start.
constexpr double kZoomOutFactor = 0.95;
// The time axis names whole minutes at points at least this far apart, so labels never crowd.
constexpr int kMinLabelGapPixels = 40;

// A curve's pen, its width kept within the widths a curve may have.
QPen PenOf(CurveSetting setting) {
  // Clamping here also bounds the point marks, whose size applyCurve derives from this pen's
  // width.
  setting.width = std::clamp(setting.width, kMinCurveWidth, kMaxCurveWidth);
  return CurvePen(setting);
}

// A plain tool button owned by `parent`, with text and tooltip only; callers add icons or
// checkability.
QToolButton* Button(const QString& text, const QString& hint, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setText(text);
  button->setToolTip(hint);
  return button;
}

}  // namespace

ApmGraphView::ApmGraphView(FileChooser& files, Prompter& prompter, QWidget* parent)
    : QWidget(parent), files_(files), prompter_(prompter) {
  auto* tools = new QHBoxLayout;
  auto* intervalLabel = new QLabel(tr("Масштаб оси времени (сек)"), this);
  intervalBox_ = new QSpinBox(this);
  // An interval of 0 seconds would make every action a boundary of its own: the box starts at 1.
  intervalBox_->setRange(kMinApmInterval, kMaxApmInterval);
  intervalBox_->setValue(interval_);
  intervalLabel->setBuddy(intervalBox_);
  chooseButton_ =
      Button(tr("Выбор игроков"), tr("Выбрать игроков, для которых будет строится график."), this);
  chooseButton_->setCheckable(true);
  zoomInButton_ = Button(QStringLiteral("+"), tr("Увеличить"), this);
  zoomOutButton_ = Button(QStringLiteral("-"), tr("Уменьшить"), this);
  zoomResetButton_ = Button(QStringLiteral("O"), tr("Исходный размер"), this);
  saveButton_ = Button(QString(), tr("Сохранить график в формате BMP"), this);
  saveButton_->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  tools->addWidget(intervalLabel);
  tools->addWidget(intervalBox_);
  tools->addWidget(chooseButton_);
  tools->addWidget(zoomInButton_);
  tools->addWidget(zoomOutButton_);
  tools->addWidget(zoomResetButton_);
  tools->addWidget(saveButton_);
  tools->addStretch();

  // buildChart must come before buildChoiceList: the choice list is made a child of chartView_,
  // which buildChart creates.
  buildChart();
  buildChoiceList();
  textList_ = new LineListView(this);

  splitter_ = new QSplitter(Qt::Vertical, this);
  splitter_->addWidget(chartView_);
  splitter_->addWidget(textList_);
  splitter_->setStretchFactor(0, 4);
  splitter_->setStretchFactor(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(tools);
  layout->addWidget(splitter_, 1);

  // Programmatic setValue calls elsewhere are wrapped in a QSignalBlocker so they do not come back
  // through intervalChanged.
  connect(intervalBox_, &QSpinBox::valueChanged, this, &ApmGraphView::intervalChanged);
  connect(chooseButton_, &QToolButton::toggled, this, [this](bool shown) {
    // The list is sized to its visible items before it shows, and raised so it stays above the
    // chart view's viewport.
    placeChoiceList();
    playerChoice_->setVisible(shown);
    if (shown) playerChoice_->raise();
  });
  // The zoom moves the axes smoothly; a new drawing shows its axes at once.
  const auto zoom = [this](auto change) {
    // Each zoom button's slot turns axis animation on before zooming; draw turns it off again.
    return [this, change] {
      chart_->setAnimationOptions(QChart::GridAxisAnimations);
      change();
    };
  };
  connect(zoomInButton_, &QToolButton::clicked, this,
          zoom([this] { chart_->zoom(kZoomInFactor); }));
  connect(zoomOutButton_, &QToolButton::clicked, this,
          zoom([this] { chart_->zoom(kZoomOutFactor); }));
  connect(zoomResetButton_, &QToolButton::clicked, this, zoom([this] { chart_->zoomReset(); }));
  connect(saveButton_, &QToolButton::clicked, this, &ApmGraphView::saveAsBitmap);
}

void ApmGraphView::buildChart() {
  // The chart is the parent of both axes and every series, so they live and die with it.
  chart_ = new QChart;
  chart_->setTitle(tr("График APM"));
  chart_->setAnimationOptions(QChart::NoAnimation);
  timeAxis_ = new QCategoryAxis(chart_);
  timeAxis_->setTitleText(tr("Время (мин.)"));
  timeAxis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  apmAxis_ = new QValueAxis(chart_);
  apmAxis_->setTitleText(tr("APM"));
  apmAxis_->setLabelFormat(QStringLiteral("%d"));
  // The minute labels are spaced for the width of the plot: a new width spaces them anew.
  connect(chart_, &QChart::plotAreaChanged, this, [this](const QRectF& area) {
    // Respaces only when the width moved by more than a tenth: labelled at 600, a width of 650
    // differs by 50 < 60 and keeps the labels, while 700 differs by 100 and respaces them.
    if (std::abs(area.width() - labelledWidth_) > labelledWidth_ * 0.1) updateAxes();
  });
  chart_->addAxis(timeAxis_, Qt::AlignBottom);
  chart_->addAxis(apmAxis_, Qt::AlignLeft);
  for (int k = 0; k < kCurveCount; ++k) {
    auto* series = new QLineSeries(chart_);
    series->setPointsVisible(true);
    chart_->addSeries(series);
    series->attachAxis(timeAxis_);
    series->attachAxis(apmAxis_);
    series_[static_cast<size_t>(k)] = series;
    // `k` is the series index, so curve k reports clicks for player id k + 1.
    connect(series, &QLineSeries::clicked, this, [this, k](const QPointF& point) {
      // Only the left button lists texts.
      if (lastButton_ == Qt::LeftButton) showTextsAt(k, point);
    });
    applyCurve(k);
  }
  chart_->legend()->setAlignment(Qt::AlignRight);
  updateLegend();
  updateAxes();
  chartView_ = new QChartView(chart_, this);
  chartView_->setRenderHint(QPainter::Antialiasing);
  // The filter records the button of each press on the viewport, so the clicked handler above can
  // tell a left click from others.
  chartView_->viewport()->installEventFilter(this);
}

void ApmGraphView::buildChoiceList() {
  playerChoice_ = new QListWidget(chartView_);
  filling_ = true;
  for (int i = 0; i < kChoiceItemCount; ++i) {
    // Rows are player id - 1; row kAllItem holds "Все".
    auto* item = new QListWidgetItem(i == kAllItem ? tr("Все") : QString(), playerChoice_);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    // Items without a player and the spare item 12 take no room.
    item->setHidden(i != kAllItem);
  }
  filling_ = false;
  playerChoice_->hide();
  // Connected after the fill, so the items' first states reach no handler.
  connect(playerChoice_, &QListWidget::itemChanged, this, &ApmGraphView::choiceChanged);
}

// All rows are reset first, so players of an earlier analysis never stay ticked.
void ApmGraphView::prepare(const std::vector<uint8_t>& playerIds,
                           const std::vector<std::string>& names) {
  filling_ = true;
  for (int i = 0; i < kChoiceItemCount; ++i) {
    QListWidgetItem* item = playerChoice_->item(i);
    if (i != kAllItem) {
      item->setText(QString());
      item->setHidden(true);
    }
    item->setCheckState(Qt::Unchecked);
  }
  // Pairs run to the shorter vector; with ids {3, 0, 5} and names {a, b, c}, row 2 gets "a", id 0
  // is skipped and row 4 gets "c". A repeated id keeps its last name.
  for (size_t i = 0; i < playerIds.size() && i < names.size(); ++i) {
    if (playerIds[i] < 1 || playerIds[i] > kCurveCount) continue;
    QListWidgetItem* item = playerChoice_->item(playerIds[i] - 1);
    item->setText(QString::fromStdString(names[i]));
    item->setHidden(false);
    item->setCheckState(Qt::Checked);
  }
  // filling_ is cleared only after every row is set, so choiceChanged draws nothing during the
  // fill.
  filling_ = false;
  placeChoiceList();
}

void ApmGraphView::setData(std::shared_ptr<const ApmGraphData> data) {
  data_ = std::move(data);
  // Without data, every title is empty, and updateLegend hides every legend entry.
  titles_ = data_ ? data_->titles() : std::array<std::string, kCurveCount>{};
  updateLegend();
}

void ApmGraphView::clear() {
  data_.reset();
  pending_ = false;
  titles_ = {};
  for (QLineSeries* series : series_)
    series->clear();
  // Hides every player row and unticks "Все", as for an analysis without players.
  prepare({}, {});
  updateLegend();
  updateAxes();
  clearTexts();
}

void ApmGraphView::clearTexts() {
  textList_->lineModel()->clear();
  textList_->resetHint();
}

void ApmGraphView::setQuickView(bool on) {
  if (on == quickView_) return;
  quickView_ = on;
  // A copy made before quick view is drawn once it is over.
  pending_ = !on && data_ != nullptr;
}

void ApmGraphView::drawIfPending() {
  if (!pending_) return;
  // Cleared first: a draw without data changes the page, which comes back here.
  pending_ = false;
  draw();
}

void ApmGraphView::draw() {
  // Ticks and interval changes land here too, so quick view or a missing copy sends the window to
  // its first page instead.
  if (!data_ || quickView_) {
    emit firstPageWanted();
    return;
  }
  LogPrintf(log_, "Graphics: StartDraw APM...\n");
  chart_->setAnimationOptions(QChart::NoAnimation);
  // Zoom is undone, so the new lines are not shown at a zoom chosen for the old ones.
  chart_->zoomReset();
  {
    // Without the blocker, setValue would emit valueChanged and intervalChanged would call draw
    // again.
    const QSignalBlocker blocker(intervalBox_);
    intervalBox_->setValue(interval_);
  }
  std::array<bool, kCurveCount> ticked{};
  // Only the player rows are read; the "Все" row only drives the others.
  for (int k = 0; k < kCurveCount; ++k)
    ticked[static_cast<size_t>(k)] = playerChoice_->item(k)->checkState() == Qt::Checked;
  const ApmCurvePoints points = ComputeApmPoints(*data_, interval_, ticked);
  for (int k = 0; k < kCurveCount; ++k) {
    QList<QPointF> line;
    for (const ApmPoint& point : points[static_cast<size_t>(k)])
      line.append(QPointF(point.x, point.y));
    // replace swaps the whole point list at once rather than point by point.
    series_[static_cast<size_t>(k)]->replace(line);
    applyCurve(k);
  }
  updateLegend();
  updateAxes();
  LogPrintf(log_, "Graphics: Draw APM done\n");
}

void ApmGraphView::setInterval(int seconds) {
  // Only stores the value: neither the spin box nor the lines change until the next draw.
  interval_ = std::clamp(seconds, kMinApmInterval, kMaxApmInterval);
}

void ApmGraphView::setCurves(const CurveSettings& curves) {
  curves_ = curves;
  for (int k = 0; k < kCurveCount; ++k)
    applyCurve(k);
}

void ApmGraphView::setCurve(int k, const CurveSetting& setting) {
  // An out-of-range k is dropped silently, leaving curves_ unchanged.
  if (k < 0 || k >= kCurveCount) return;
  curves_[static_cast<size_t>(k)] = setting;
  applyCurve(k);
}

void ApmGraphView::applyCurve(int k) {
  const QPen pen = PenOf(curves_[static_cast<size_t>(k)]);
  QLineSeries* series = series_[static_cast<size_t>(k)];
  // The series colour follows the pen, so its point marks match the line; a width of 2 gives marks
  // of size 5.
  series->setPen(pen);
  series->setColor(pen.color());
  // The point marks grow with the line.
  series->setMarkerSize(3.0 + pen.width());
}

void ApmGraphView::updateLegend() {
  for (int k = 0; k < kCurveCount; ++k) {
    QLineSeries* series = series_[static_cast<size_t>(k)];
    const QString title = QString::fromStdString(titles_[static_cast<size_t>(k)]);
    series->setName(title);
    // Observers and ids without a player have no title and no legend entry.
    for (QLegendMarker* marker : chart_->legend()->markers(series))
      marker->setVisible(!title.isEmpty());
  }
}

void ApmGraphView::updateAxes() {
  double lastX = 0;
  double highestY = 0;
  // The labels of the points (whole minutes) in the order of their x, one per distinct minute.
  std::vector<std::pair<int32_t, int32_t>> minutes;
  for (QLineSeries* series : series_) {
    for (const QPointF& point : series->points()) {
      lastX = std::max(lastX, point.x());
      highestY = std::max(highestY, point.y());
      // x is in seconds and the second value is its whole minute: x 125 gives minute 2.
      minutes.emplace_back(static_cast<int32_t>(point.x()), static_cast<int32_t>(point.x()) / 60);
    }
  }
  // Sorted by x, each appended label's end value lies above the one before it, as the category
  // axis needs.
  std::sort(minutes.begin(), minutes.end());
  // The axis ends at the next whole minute past the last point, so its mark shows whole.
  const double span = (std::floor(lastX / 60) + 1) * 60;
  for (const QString& label : timeAxis_->categoriesLabels())
    timeAxis_->remove(label);
  timeAxis_->setStartValue(0);
  // Labels closer than the gap would overlap at the chart's width.
  const double width = std::max(100.0, chart_->plotArea().width());
  labelledWidth_ = width;
  // The gap in seconds that kMinLabelGapPixels covers: span 180 at width 600 gives 12 seconds.
  const double minGap = span * kMinLabelGapPixels / width;
  // Starting one gap below zero lets a point at x 0 take the first label.
  double lastLabelled = -minGap;
  int32_t lastMinute = -1;
  for (const auto& [x, minute] : minutes) {
    if (minute == lastMinute || x - lastLabelled < minGap) continue;
    timeAxis_->append(QString::number(minute), x);
    lastMinute = minute;
    lastLabelled = x;
  }
  timeAxis_->setRange(0, span);
  // Ten percent headroom, rounded up: a top of 87 gives ceil(95.7) = 96, which applyNiceNumbers
  // may round further; an empty chart gets 0 to 10.
  apmAxis_->setRange(0, highestY > 0 ? std::ceil(highestY * 1.1) : 10);
  apmAxis_->applyNiceNumbers();
}

void ApmGraphView::choiceChanged(QListWidgetItem* item) {
  if (filling_) return;
  // "Все" copies its state to every row, hidden ones and itself included, under filling_, so the
  // whole change leads to a single draw below.
  if (playerChoice_->row(item) == kAllItem) {
    filling_ = true;
    const Qt::CheckState state = item->checkState();
    for (int i = 0; i < kChoiceItemCount; ++i)
      playerChoice_->item(i)->setCheckState(state);
    filling_ = false;
  }
  draw();
}

void ApmGraphView::intervalChanged(int value) {
  if (quickView_) {
    // The box keeps showing the interval the graph has.
    const QSignalBlocker blocker(intervalBox_);
    intervalBox_->setValue(interval_);
    emit firstPageWanted();
    return;
  }
  // Without a copy, the value is not kept; the next draw puts the box back to interval_.
  if (!data_) return;
  interval_ = value;
  draw();
}

void ApmGraphView::showTextsAt(int k, const QPointF& point) {
  // busy_ refuses a second listing while one is running.
  if (busy_ || k < 0 || k >= kCurveCount) return;
  if (!data_ || quickView_) {
    emit firstPageWanted();
    return;
  }
  // The click lands somewhere on the line: the point is its nearest mark.
  const QList<QPointF> points = series_[static_cast<size_t>(k)]->points();
  if (points.isEmpty()) return;
  // Only x counts: with marks at 60 and 120, a click at x 100 picks 120, because 20 < 40.
  const auto nearest =
      std::min_element(points.begin(), points.end(), [&](const QPointF& a, const QPointF& b) {
        return std::abs(a.x() - point.x()) < std::abs(b.x() - point.x());
      });
  // Rounded to whole seconds, the unit TextsNear takes.
  const auto x = static_cast<int32_t>(std::lround(nearest->x()));
  busy_ = true;
  chartView_->setCursor(Qt::BusyCursor);
  clearTexts();
  textList_->lineModel()->setLines(std::make_shared<const TextList>(TextsNear(*data_, x)));
  chartView_->unsetCursor();
  busy_ = false;
}

void ApmGraphView::saveAsBitmap() {
  FileChoice choice;
  choice.filterName = "Picture";
  choice.filterPattern = "*.bmp";
  choice.allFilesName = "All";
  choice.defaultSuffix = "bmp";
  const std::string path = files_.ChooseFileToSave(choice);
  // An empty path means no file was chosen: nothing is written and no message is shown.
  if (path.empty()) return;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // The picture is encoded in memory first, so a failed encoding never touches the chosen file.
  const bool made = chartView_->grab().toImage().save(&buffer, "BMP");
  if (made && SaveChosenFile(
                  path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))) ==
                  ChosenFileSave::Saved) {
    return;
  }
  // A failure to encode and a failure to write both end in this one warning, which shows the path
  // decoded.
  PromptRequest request;
  request.text = tr("Не удалось сохранить график:\n%1")
                     .arg(QFile::decodeName(QByteArray::fromStdString(path)))
                     .toStdString();
  request.caption = kProgramTitle;
  request.icon = PromptIcon::Warning;
  prompter_.Ask(request);
}

bool ApmGraphView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == chartView_->viewport() && event->type() == QEvent::MouseButtonPress)
    lastButton_ = static_cast<QMouseEvent*>(event)->button();
  // The press is only recorded; the base class still decides whether it passes on.
  return QWidget::eventFilter(watched, event);
}

void ApmGraphView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The chart takes three quarters of the page until the user moves the splitter.
  if (!splitterPlaced_ && splitter_->height() > 0) {
    splitterPlaced_ = true;
    // A first splitter height of 400 gives 300 for the chart and 100 for the list.
    splitter_->setSizes({splitter_->height() * 3 / 4, splitter_->height() / 4});
  }
  // Runs on every resize, because the list's height cap depends on the chart view's height.
  placeChoiceList();
}

void ApmGraphView::placeChoiceList() {
  // Over the chart's top left corner, as tall as its items.
  const int rows = playerChoice_->count();
  int height = 2 * playerChoice_->frameWidth();
  for (int i = 0; i < rows; ++i) {
    if (!playerChoice_->item(i)->isHidden()) height += playerChoice_->sizeHintForRow(i);
  }
  // With frames of 1 and three visible rows of 20, the height is 62; a chart view 60 tall caps it
  // at max(40, 44) = 44.
  playerChoice_->setGeometry(8, 8, 160, std::min(height, std::max(40, chartView_->height() - 16)));
}
