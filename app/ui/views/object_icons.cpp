/*
 * Turns a decoded texture into a QImage and wraps the game data reader's icon lookup as an
 * IconSource. Each bitmap is copied into its own image, so the returned pixmaps do not depend on
 * the reader's memory.
 */
#include "views/object_icons.h"

#include <QPixmap>

#include "gamedata/mpq_data_reader.h"
#include "ostrak.h"

QImage BitmapImage(const BlpBitmap& bitmap) {
  // Empty or oversized bitmaps give a null image before any pixel is read.
  if (bitmap.Pixels == nullptr || bitmap.Width == 0 || bitmap.Height == 0) return QImage();
  if (bitmap.Width > OSTRAK_MAX_DIMENSION || bitmap.Height > OSTRAK_MAX_DIMENSION) return QImage();
  QImage::Format format;
  if (bitmap.BitsPerPixel == 32) {
    format = QImage::Format_RGB32;  // in memory B, G, R and an unused byte
  } else if (bitmap.BitsPerPixel == 24) {
    format = QImage::Format_BGR888;
  } else {
    return QImage();
  }
  // A stride shorter than width times bytes per pixel is refused: width 64 at 32 bits needs a
  // stride of at least 256.
  if (bitmap.Stride < bitmap.Width * (bitmap.BitsPerPixel / 8)) return QImage();
  // The decoder's memory goes with the next map: the image is a copy.
  return QImage(bitmap.Pixels, static_cast<int>(bitmap.Width), static_cast<int>(bitmap.Height),
                static_cast<qsizetype>(bitmap.Stride), format)
      .copy();
}

ActionStripView::IconSource ReaderIcons(TMPQDataReader* reader) {
  return [reader](const std::string& objectId) {
    // Only ids of exactly four characters are looked up; any other id, or no reader, gives a null
    // pixmap.
    if (reader == nullptr || objectId.size() != 4) return QPixmap();
    void** cell = reader->GetObjectIcon(objectId.c_str());
    // The lookup yields a cell holding a bitmap pointer; a null cell and a cell holding null both
    // mean no icon.
    if (cell == nullptr || *cell == nullptr) return QPixmap();
    return QPixmap::fromImage(BitmapImage(*static_cast<const BlpBitmap*>(*cell)));
  };
}
