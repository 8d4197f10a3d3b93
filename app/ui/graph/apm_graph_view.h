#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/apm_graph.h"
#include "services/graph_curves.h"

class FileChooser;
class Prompter;
class LineListView;
class QChart;
class QChartView;
class QCategoryAxis;
class QLineSeries;
class QListWidget;
class QListWidgetItem;
class QSpinBox;
class QSplitter;
class QToolButton;
class QValueAxis;
struct CLog;

// The page "График APM": counted actions per interval of every chosen player as a line chart,
// with the player choice list, the interval's spin box, zoom, saving as a BMP picture and the
// library's texts of the actions around a clicked point in the list below the chart.
//
// The page draws only what setData gave it, a copy of the analysis: it never reads a parse
// result. Without such a copy, and in quick view, every trigger of a draw (and a click on a
// point) asks for the first page instead (firstPageWanted).
class ApmGraphView : public QWidget {
  Q_OBJECT

 public:
  // The item of the player choice list that ticks or unticks all others.
  static constexpr int kAllItem = 13;
  static constexpr int kChoiceItemCount = 14;

  ApmGraphView(FileChooser& files, Prompter& prompter, QWidget* parent = nullptr);

  // Where "Graphics: " lines go; none without a log.
  void setLog(CLog* log) { log_ = log; }

  // The preparation of a full analysis: the player choice list holds the name of player id n in
  // item n - 1, ticked, for each of the given players (the charted ones: human, not observers);
  // all other items are empty and unticked, "Все" too. Ids outside 1 to 12 have no item.
  void prepare(const std::vector<uint8_t>& playerIds, const std::vector<std::string>& names);
  // The end of a full analysis: what the graph draws from now on. The series take their titles
  // from it (observers' and missing players' series stay out of the legend). Nothing is drawn
  // yet: setPending marks the draw for the next change of page.
  void setData(std::shared_ptr<const ApmGraphData> data);
  bool hasData() const { return data_ != nullptr; }
  const std::shared_ptr<const ApmGraphData>& data() const { return data_; }
  // No analysis to show (quick view): the copy is dropped, the series, the legend, the player
  // choice list and the list below the chart are emptied, a pending draw is forgotten.
  void clear();
  // Empties the list below the chart (the start of every analysis).
  void clearTexts();
  // Quick view charts nothing, not even the copy of a full analysis made before it: while it is
  // on, the interval, a tick, a draw and a click ask for the first page and change no line, and
  // a pending draw waits until it is off again.
  void setQuickView(bool on);

  // A draw waits for the next change of page (the end of a full analysis).
  void setPending() { pending_ = true; }
  bool pending() const { return pending_; }
  // What a change of page does: a pending draw is made, once.
  void drawIfPending();
  // Draws the twelve curves from the copy, for the ticked players, at the current interval.
  void draw();

  // The APM interval in seconds (60 at start).
  int interval() const { return interval_; }
  // Sets the interval (the spin box shows it at the next draw); values outside the spin box's
  // range are brought into it.
  void setInterval(int seconds);

  // The look of the twelve curves; every change shows at once.
  const CurveSettings& curves() const { return curves_; }
  void setCurves(const CurveSettings& curves);
  // Curve k (0 to 11) belongs to player id k + 1; other k are ignored.
  void setCurve(int k, const CurveSetting& setting);

  // The texts of the actions within half a minute of the point of curve `k` nearest to `point`
  // go to the list below the chart. What a left click on a curve does.
  void showTextsAt(int k, const QPointF& point);
  // Saves the chart as a BMP picture under a name the file chooser gives; nothing without one.
  void saveAsBitmap();

  QChart* chart() const { return chart_; }
  QChartView* chartView() const { return chartView_; }
  QLineSeries* series(int k) const { return series_.at(static_cast<size_t>(k)); }
  QCategoryAxis* timeAxis() const { return timeAxis_; }
  QValueAxis* apmAxis() const { return apmAxis_; }
  QListWidget* playerChoice() const { return playerChoice_; }
  QSpinBox* intervalBox() const { return intervalBox_; }
  QToolButton* chooseButton() const { return chooseButton_; }
  QToolButton* zoomInButton() const { return zoomInButton_; }
  QToolButton* zoomOutButton() const { return zoomOutButton_; }
  QToolButton* zoomResetButton() const { return zoomResetButton_; }
  QToolButton* saveButton() const { return saveButton_; }
  LineListView* textList() const { return textList_; }
  // Set while the texts of a clicked point are being listed.
  bool busy() const { return busy_; }

 signals:
  // A draw or a click found no analysis to show: the main window goes back to its first page.
  void firstPageWanted();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void buildChart();
  void buildChoiceList();
  void applyCurve(int k);
  void updateLegend();
  void updateAxes();
  // The plot width the time labels were spaced for.
  double labelledWidth_ = 0;
  void placeChoiceList();
  void choiceChanged(QListWidgetItem* item);
  void intervalChanged(int value);

  FileChooser& files_;
  Prompter& prompter_;
  CLog* log_ = nullptr;
  std::shared_ptr<const ApmGraphData> data_;
  std::array<std::string, kCurveCount> titles_;
  CurveSettings curves_{};
  int interval_ = kDefaultApmInterval;
  bool pending_ = false;
  bool quickView_ = false;
  bool busy_ = false;
  bool filling_ = false;  // the choice list is being set by the program, not ticked by the user
  Qt::MouseButton lastButton_ = Qt::NoButton;
  bool splitterPlaced_ = false;

  QChart* chart_ = nullptr;
  QChartView* chartView_ = nullptr;
  QSplitter* splitter_ = nullptr;
  std::array<QLineSeries*, kCurveCount> series_{};
  QCategoryAxis* timeAxis_ = nullptr;
  QValueAxis* apmAxis_ = nullptr;
  QListWidget* playerChoice_ = nullptr;
  QSpinBox* intervalBox_ = nullptr;
  QToolButton* chooseButton_ = nullptr;
  QToolButton* zoomInButton_ = nullptr;
  QToolButton* zoomOutButton_ = nullptr;
  QToolButton* zoomResetButton_ = nullptr;
  QToolButton* saveButton_ = nullptr;
  LineListView* textList_ = nullptr;
};
