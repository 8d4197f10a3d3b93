/*
 * Paints each collection row by hand: the background from the row and selection, then texts and
 * pictures at fixed offsets from the row's corner, taken from the model's ReplayEntry. The view
 * mode decides how much is drawn and, through ItemHeightOf, how tall every row is. Minimal stops
 * after the version and file name, Medium after the map, stars and comment, and Detailed adds the
 * roster.
 */
#include "collection_item_delegate.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QPainter>

#include "collection_list_model.h"

namespace {

QString Text(const std::string& text) {
  // Texts of the entry are decoded as UTF-8; only the replay file name goes through
  // QFile::decodeName.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A text with its top-left corner at (x, y).
void DrawText(QPainter* painter, int x, int y, const QString& text) {
  const QFontMetrics metrics = painter->fontMetrics();
  // QPainter::drawText(x, y, text) takes the baseline, so adding the ascent puts the top of the
  // text at y.
  painter->drawText(x, y + metrics.ascent(), text);
}

QString DateText(int32_t dayNumber) {
  // The date added is stored as a day number; DayOfNumber turns it into year, month and day before
  // the system locale formats it.
  const CalendarDay day = DayOfNumber(dayNumber);
  const QDate date(day.year, day.month, day.day);
  return QLocale::system().toString(date, QLocale::ShortFormat);
}

}  // namespace

CollectionItemDelegate::CollectionItemDelegate(CollectionPictures pictures, QObject* parent)
    : QStyledItemDelegate(parent), pictures_(std::move(pictures)) {}

QColor CollectionItemDelegate::BackgroundOf(int row, bool selected) {
  if (selected) return QColor(128, 128, 128);
  // Row 0 is grey (192, 192, 192), row 1 pale green (192, 220, 192), row 2 grey again; the
  // selection overrides both.
  return row % 2 == 0 ? QColor(192, 192, 192) : QColor(192, 220, 192);
}

const QPixmap* CollectionItemDelegate::RacePicture(RosterRace race) const {
  switch (race) {
    case RosterRace::Human:
      return &pictures_.human;
    case RosterRace::Orc:
      return &pictures_.orc;
    case RosterRace::NightElf:
      return &pictures_.nightElf;
    case RosterRace::Undead:
      return &pictures_.undead;
    case RosterRace::Random:
      return &pictures_.random;
    case RosterRace::Observer:
      return &pictures_.observer;
    case RosterRace::None:
      // None has no picture, so the roster leaves the race square empty.
      break;
  }
  return nullptr;
}

QSize CollectionItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                       const QModelIndex&) const {
  // The width is the view's own. Every row has the same height for a mode, which suits the list
  // view's uniform item sizes.
  return {option.rect.width(), ItemHeightOf(mode_)};
}

void CollectionItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
  const QRect& rect = option.rect;
  const QColor background = BackgroundOf(index.row(), (option.state & QStyle::State_Selected) != 0);
  // The painter is saved once and restored on every return below, so the font and pen set here do
  // not carry over to other rows.
  painter->save();
  painter->fillRect(rect, background);
  painter->setFont(option.font);
  painter->setPen(Qt::black);
  const auto* model = qobject_cast<const CollectionListModel*>(index.model());
  const ReplayEntry* replay = model != nullptr ? model->entry(index.row()) : nullptr;
  // A row whose entry cannot be read keeps only its background.
  if (replay == nullptr) {
    painter->restore();
    return;
  }
  const int left = rect.left();
  const int top = rect.top();
  DrawText(painter, left + 10, top + 10, Text(replay->War3Version));
  if (mode_ != CollectionViewMode::Minimal) {
    DrawText(painter, left + 10, top + 30, Text(GameLengthText(replay->GameLength)));
    DrawText(painter, left + 10, top + 50, DateText(replay->ReplayInsertDate));
  }
  DrawText(painter, left + 90, top + 10,
           QFile::decodeName(QByteArray::fromStdString(replay->ReplayFilename)));
  if (mode_ == CollectionViewMode::Minimal) {
    painter->restore();
    return;
  }
  if (replay->Map != nullptr) DrawText(painter, left + 90, top + 30, Text(replay->Map->MapName));
  for (const StarSquare& star : StarSquares(replay->Rating)) {
    painter->drawPixmap(QRect(left + star.x, top + star.y, kStarSize, kStarSize), pictures_.star);
  }
  DrawText(painter, left + 90, top + 50, Text(replay->ReplayComment));
  if (mode_ == CollectionViewMode::Medium) {
    painter->restore();
    return;
  }

  // The roster: team, colour, race, result and name side by side, each h wide, h / 2 apart.
  const int h = painter->fontMetrics().height();
  // Example: with a font 14 pixels high, step is 21, so team, colour, race, result and name start
  // at x, x + 21, x + 42, x + 63 and x + 84.
  const int step = h + h / 2;
  for (const RosterMember& member : RosterOf(*replay)) {
    const int x = left + member.x;
    const int y = top + member.y;
    painter->drawText(QRect(x, y, h, h), Qt::AlignCenter, Text(member.team));
    painter->fillRect(QRect(x + step, y, h, h), QColor::fromRgb(member.colour));
    if (const QPixmap* race = RacePicture(member.race)) {
      painter->drawPixmap(QRect(x + 2 * step, y, h, h), *race);
    }
    painter->drawPixmap(QRect(x + 3 * step, y, h, h),
                        member.winner ? pictures_.winner : pictures_.loser);
    DrawText(painter, x + 4 * step, y, Text(member.nickname));
  }
  painter->restore();
}
