#pragma once

#include <QImage>

#include "views/action_strip_view.h"

struct BlpBitmap;
struct TMPQDataReader;

// A copy of a texture the decoder made, as an opaque image: blue, green, red (and a fourth byte
// that icons do not use) per pixel, top row first. A null image for a bitmap without pixels, of
// another depth, or whose rows do not fit its stride.
QImage BitmapImage(const BlpBitmap& bitmap);

// The icons of objects as the game data reader has them (the current map's objects first),
// copied out of the reader; null pixmaps for objects without one, or without a reader.
ActionStripView::IconSource ReaderIcons(TMPQDataReader* reader);
