#include "bitmap_image.h"

#include "ostrak.h"

QImage ImageOfCell(void** cell) {
  if (cell == nullptr || *cell == nullptr) return {};
  const auto* bitmap = static_cast<const BlpBitmap*>(*cell);
  if (bitmap->Pixels == nullptr || bitmap->Width == 0 || bitmap->Height == 0) return {};
  // Blue, green, red (and a fourth byte) per pixel: the byte order of these formats on a
  // little-endian machine. The fourth byte is not taken as transparency.
  const QImage::Format format =
      bitmap->BitsPerPixel == 32 ? QImage::Format_RGB32 : QImage::Format_BGR888;
  const QImage wrapped(bitmap->Pixels, static_cast<int>(bitmap->Width),
                       static_cast<int>(bitmap->Height), static_cast<qsizetype>(bitmap->Stride),
                       format);
  return wrapped.copy();
}
