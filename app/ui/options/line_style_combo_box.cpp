/*
 * Shows the six line styles as drawn lines. An item's row is the style number given to the pen,
 * both in the open list and in the closed box.
 */
#include "line_style_combo_box.h"

#include <QStylePainter>

#include "line_style_delegate.h"

LineStyleComboBox::LineStyleComboBox(std::function<int()> width, std::function<QColor()> colour,
                                     QWidget* parent)
    : QComboBox(parent),
      delegate_(new LineStyleDelegate(std::move(width), std::move(colour), this)) {
  for (const char* name : {"Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot", "Small Dots"}) {
    addItem(QString::fromLatin1(name));
  }
  setItemDelegate(delegate_);
  setMinimumWidth(130);
}

void LineStyleComboBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // Emptying the text makes the style draw only the frame and arrow, which leaves the edit field
  // free for the line.
  option.currentText.clear();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  // With no style chosen, the box stays blank.
  if (currentIndex() < 0) return;
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  // The style drew the box's face (a skin's gradient, say); the chosen style's line goes on it.
  LineStyleDelegate::PaintLine(&painter, field, currentIndex(), delegate_->width(),
                               delegate_->colour());
}
