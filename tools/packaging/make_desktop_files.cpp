// Writes the files the desktop needs of an installed program below a "share" folder:
//
//   make-desktop-files SHARE_DIR
//
// writes SHARE_DIR/mime/packages/quorvel.xml (the MIME type of replays, the very text the
// options' file association writes for a user) and the program's icon as
// SHARE_DIR/icons/hicolor/<N>x<N>/apps/quorvel.png at the usual sizes. The icon is drawn with
// shapes, never with font glyphs, so the output is the same on machines without fonts.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>

#include <cstdio>

#include "services/file_association.h"

namespace {

constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

// A dark blue tile with the bars of a game's actions per minute and the curve over them.
QImage DrawIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / 64.0, size / 64.0);

  QLinearGradient tile(0, 0, 0, 64);
  tile.setColorAt(0, QColor(54, 86, 140));
  tile.setColorAt(1, QColor(22, 36, 66));
  painter.setPen(QPen(QColor(12, 20, 38), 1.5));
  painter.setBrush(tile);
  painter.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);

  const double bars[] = {18, 30, 24, 40};
  painter.setPen(Qt::NoPen);
  for (int i = 0; i < 4; ++i) {
    QLinearGradient bar(0, 54 - bars[i], 0, 54);
    bar.setColorAt(0, QColor(250, 204, 84));
    bar.setColorAt(1, QColor(214, 140, 32));
    painter.setBrush(bar);
    painter.drawRoundedRect(QRectF(11 + i * 11.5, 54 - bars[i], 8, bars[i]), 1.5, 1.5);
  }

  QPolygonF curve;
  curve << QPointF(10, 30) << QPointF(22, 22) << QPointF(33, 27) << QPointF(44, 14)
        << QPointF(55, 10);
  painter.setPen(QPen(QColor(236, 244, 255), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  painter.drawPolyline(curve);
  painter.end();
  return image;
}

bool WriteText(const QString& path, const std::string& text) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
         file.write(text.data(), static_cast<qint64>(text.size())) ==
             static_cast<qint64>(text.size());
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fputs("usage: make-desktop-files SHARE_DIR\n", stderr);
    return 2;
  }
  const QDir share(QString::fromLocal8Bit(argv[1]));
  if (!share.mkpath("mime/packages") ||
      !WriteText(share.filePath("mime/packages/quorvel.xml"), MimePackageText())) {
    std::fprintf(stderr, "make-desktop-files: cannot write the MIME package below %s\n", argv[1]);
    return 1;
  }
  for (const int size : kIconSizes) {
    const QString folder = QString("icons/hicolor/%1x%1/apps").arg(size);
    if (!share.mkpath(folder) || !DrawIcon(size).save(share.filePath(folder + "/quorvel.png"))) {
      std::fprintf(stderr, "make-desktop-files: cannot write the %dx%d icon\n", size, size);
      return 1;
    }
  }
  return 0;
}
