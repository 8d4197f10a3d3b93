#pragma once

#include <QWidget>
#include <functional>

#include "services/graph_curves.h"

class ColourChooser;
class LineStyleComboBox;
class QComboBox;
class QPushButton;
class QSpinBox;
struct QUORVEL_PROPERTY;

// How the options dialog reaches the curves of the APM graph: it reads all twelve and stores
// one; the graph draws a stored curve at once.
struct GraphCurveAccess {
  std::function<CurveSettings()> curves;
  std::function<void(int curve, const CurveSetting& setting)> setCurve;
};

// The page "Настройка графика": the base width and style of all curves (saved in the
// configuration) and the colour, style and width of one player's curve. Every change acts on the
// graph at once.
class GraphPage : public QWidget {
  Q_OBJECT

 public:
  GraphPage(GraphCurveAccess access, ColourChooser& colours, QWidget* parent = nullptr);

  void load(const QUORVEL_PROPERTY& property);
  void save(QUORVEL_PROPERTY& property) const;

  // The player list: emptied before an analysis, then one name for each player whose curve is
  // shown, with the number of that curve (the player's id - 1).
  void clearPlayers();
  void addPlayer(const QString& name, int curve);

  // The curve the per-player controls edit (0 to 11).
  int currentCurve() const { return curve_; }
  // Chooses the curve of item `item` of the player list and shows its settings.
  void choosePlayer(int item);
  // Asks for the colour of the current curve.
  void chooseColour();
  // "Применить для всех": the per-player width and style to all twelve curves.
  void applyToAll();

  QSpinBox* baseWidth() const { return baseWidth_; }
  LineStyleComboBox* baseStyle() const { return baseStyle_; }
  QComboBox* playerList() const { return playerList_; }
  QPushButton* colourButton() const { return colourButton_; }
  LineStyleComboBox* playerStyle() const { return playerStyle_; }
  QSpinBox* playerWidth() const { return playerWidth_; }
  QPushButton* applyAllButton() const { return applyAllButton_; }

 private:
  CurveSettings curves() const;
  void store(int curve, const CurveSetting& setting);
  // The base width and style to every curve.
  void applyBase();
  // One change of the per-player controls to the current curve.
  void changeCurrent(const std::function<void(CurveSetting&)>& change);
  // Shows the current curve's settings in the per-player controls.
  void showCurve();

  GraphCurveAccess access_;
  ColourChooser& colours_;
  int curve_ = 0;
  // Set while controls are being set from values: their change signals then act on nothing.
  bool showing_ = false;
  QSpinBox* baseWidth_;
  LineStyleComboBox* baseStyle_;
  QComboBox* playerList_;
  QPushButton* colourButton_;
  LineStyleComboBox* playerStyle_;
  QSpinBox* playerWidth_;
  QPushButton* applyAllButton_;
};
