/*
 * Paints the action strip's player cells as pictures, while header rows and empty cells keep the
 * stock painting. cellPicture chooses the picture: for codes from kStripTrainUnit to kStripBuild
 * the object's icon looked up by the cell's id, and otherwise, or when that icon is missing or
 * null, the start-up picture StripPicture gives for the code.
 */
#include "views/action_strip_delegate.h"

#include <QPainter>

#include "services/action_walk.h"
#include "views/action_strip_model.h"

ActionStripDelegate::ActionStripDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QPixmap ActionStripDelegate::cellPicture(int code, const QString& rest) const {
  if (code == kStripNone) return QPixmap();
  if (code >= kStripTrainUnit && code <= kStripBuild) {
    const auto icon = icons_.constFind(rest);
    if (icon != icons_.constEnd() && !icon->isNull()) return *icon;
  }
  const size_t picture = static_cast<size_t>(StripPicture(static_cast<uint8_t>(code)));
  // A picture index beyond the pictures set gives a null pixmap, and the cell is left unpainted.
  return picture < pictures_.size() ? pictures_[picture] : QPixmap();
}

void ActionStripDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  if (index.row() < ActionStripModel::kFirstPlayerRow) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  const int code = index.data(ActionStripModel::CodeRole).toInt();
  if (code == kStripNone) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  const QPixmap picture = cellPicture(code, index.data(ActionStripModel::RestRole).toString());
  if (!picture.isNull()) painter->drawPixmap(option.rect, picture);
  // The stock painting is skipped for these cells, so the selection is drawn here: a 2-pixel
  // highlight frame inset by 1 pixel to stay inside the cell.
  if (option.state & QStyle::State_Selected) {
    painter->save();
    painter->setPen(QPen(option.palette.highlight(), 2));
    painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
    painter->restore();
  }
}
