#pragma once

#include <QImage>

// A picture the game data reader decoded (a cell holding the texture decoder's bitmap: the map's
// minimap, an object's icon) as an image of its own; a null image for an empty cell.
QImage ImageOfCell(void** cell);
