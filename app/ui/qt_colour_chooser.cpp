/*
 * Asks the desktop's colour dialog for a curve colour, starting at the stored value; a cancelled
 * dialog gives nothing.
 */
#include "qt_colour_chooser.h"

#include <QColorDialog>

#include "curve_pen.h"

std::optional<uint32_t> QtColourChooser::ChooseColour(const std::string& caption,
                                                      uint32_t current) {
  const QColor chosen =
      QColorDialog::getColor(CurveColour(current), owner_, QString::fromStdString(caption));
  if (!chosen.isValid()) return std::nullopt;
  return CurveColourValue(chosen);
}
