#pragma once

#include <QComboBox>
#include <functional>

class LineStyleDelegate;

// A line style list ("Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot", "Small Dots") drawn as
// lines: the open list through its delegate, the closed box with the chosen style.
class LineStyleComboBox : public QComboBox {
  Q_OBJECT

 public:
  LineStyleComboBox(std::function<int()> width, std::function<QColor()> colour,
                    QWidget* parent = nullptr);

  LineStyleDelegate* lineDelegate() const { return delegate_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  LineStyleDelegate* delegate_;
};
