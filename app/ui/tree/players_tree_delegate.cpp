/*
 * Paints players-tree rows by hand: the style paints only the row's background, selection and
 * focus, then the node's picture and a single line of text go at fixed offsets from the row's
 * top-left corner. sizeHint follows the same offsets, and the text-only switch turns both back to
 * the stock delegate.
 */
#include "tree/players_tree_delegate.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

void PlayersTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  if (textOnly_) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  QStyleOptionViewItem item = option;
  initStyleOption(&item, index);
  const QString text = item.text;
  // The style draws the background and the selection; the picture and the text are ours.
  item.text.clear();
  item.icon = QIcon();
  // Without clearing this flag the style would still reserve room for a decoration.
  item.features &= ~QStyleOptionViewItem::HasDecoration;
  const QWidget* widget = option.widget;
  QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

  const QPoint corner = option.rect.topLeft();
  // The picture is stretched into the 32 x 32 square whatever its own size; a node without one
  // shows no picture.
  const QPixmap picture = index.data(kPictureRole).value<QPixmap>();
  if (!picture.isNull()) {
    painter->drawPixmap(QRect(corner, QSize(kPictureSize, kPictureSize)), picture);
  }
  // save and restore keep this font and pen from leaking into later painting with the same
  // painter.
  painter->save();
  painter->setFont(item.font);
  // The text colour follows the row state: the highlighted text colour on a selected row, the
  // disabled colour group on a disabled one.
  painter->setPen(item.palette.color(
      option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled,
      option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
  const QPoint textCorner = corner + QPoint(kTextLeft, kTextTop);
  painter->drawText(QRect(textCorner, option.rect.bottomRight()),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
  painter->restore();
}

QSize PlayersTreeDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  if (textOnly_) return QStyledItemDelegate::sizeHint(option, index);
  const QFontMetrics metrics(option.font);
  const QString text = index.data(Qt::DisplayRole).toString();
  // Example: a font 16 pixels high gives a height of max(32, 18) = 32; at 34 pixels it gives 36.
  // The width adds 4 pixels after the text.
  return QSize(kTextLeft + metrics.horizontalAdvance(text) + 4,
               std::max(kPictureSize, kTextTop + metrics.height()));
}
