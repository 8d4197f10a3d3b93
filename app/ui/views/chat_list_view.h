#pragma once

#include <memory>

#include "services/action_walk.h"
#include "views/line_list_view.h"

// The chat list of the tab "Чат": the chat messages and leaves of the analysed game.
class ChatListView : public LineListView {
  Q_OBJECT

 public:
  explicit ChatListView(QWidget* parent = nullptr);

  // Shows the chat lines of `walk` (kept as long as they are shown).
  void fill(std::shared_ptr<const ActionWalk> walk);
  void clear();
};
