#include "views/chat_list_view.h"

#include <QFontDatabase>

ChatListView::ChatListView(QWidget* parent) : LineListView(parent) {
  setObjectName("chatList");
  // The names are centred with spaces: the columns line up in a font of one width.
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

void ChatListView::fill(std::shared_ptr<const ActionWalk> walk) {
  resetHint();
  if (!walk) {
    lineModel()->clear();
    return;
  }
  const TextList* lines = &walk->chatLines;
  lineModel()->setLines(LineListModel::Lines(std::move(walk), lines));
}

void ChatListView::clear() {
  resetHint();
  lineModel()->clear();
}
