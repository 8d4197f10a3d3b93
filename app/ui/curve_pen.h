#pragma once

#include <QColor>
#include <QPen>
#include <cstdint>

#include "services/graph_curves.h"

// How the curves of the APM graph look on the screen: their 0xBBGGRR colours as Qt colours and
// their style numbers as pen styles. The graph and the options dialog's style lists draw with
// the same pens.

QColor CurveColour(uint32_t bgr);
uint32_t CurveColourValue(const QColor& colour);

// Sets the dash of `pen` to the curve style `style` (a number out of range draws solid).
void SetCurvePenStyle(QPen& pen, int32_t style);

// A pen of the curve setting: its colour, width and style.
QPen CurvePen(const CurveSetting& setting);
