/*
 * Converts curve colours between the packed 0xBBGGRR integer and QColor, and turns a curve
 * setting's colour, width and style into a QPen. Style numbers map to Qt dash styles, and any
 * number outside the listed styles draws solid.
 */
#include "curve_pen.h"

// Red is the low byte: 0x0000FF gives QColor(255, 0, 0), and blue comes from bits 16 to 23.
QColor CurveColour(uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

// This is the inverse of CurveColour, and the colour's alpha is dropped.
uint32_t CurveColourValue(const QColor& colour) {
  return static_cast<uint32_t>(colour.red()) | (static_cast<uint32_t>(colour.green()) << 8) |
         (static_cast<uint32_t>(colour.blue()) << 16);
}

void SetCurvePenStyle(QPen& pen, int32_t style) {
  switch (static_cast<CurveStyle>(style)) {
    case CurveStyle::Dash:
      pen.setStyle(Qt::DashLine);
      return;
    case CurveStyle::Dot:
      pen.setStyle(Qt::DotLine);
      return;
    case CurveStyle::DashDot:
      pen.setStyle(Qt::DashDotLine);
      return;
    case CurveStyle::DashDotDot:
      pen.setStyle(Qt::DashDotDotLine);
      return;
    case CurveStyle::SmallDots:
      // Every other pixel (in units of the pen's width).
      pen.setDashPattern({1.0, 1.0});
      return;
    case CurveStyle::Solid:
      break;
  }
  // Solid and any value outside the enum both reach this line after the switch.
  pen.setStyle(Qt::SolidLine);
}

QPen CurvePen(const CurveSetting& setting) {
  QPen pen(CurveColour(setting.colour));
  pen.setWidth(setting.width);
  // Flat caps end the line and each dash exactly at their points, without a wide pen's square
  // extension.
  pen.setCapStyle(Qt::FlatCap);
  SetCurvePenStyle(pen, static_cast<int32_t>(setting.style));
  return pen;
}
