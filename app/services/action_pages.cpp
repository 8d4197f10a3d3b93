/*
 * Moves the actions pages by their start index and labels them; every turn is clamped between 0
 * and the last page's start.
 */
#include "action_pages.h"

#include <algorithm>

int32_t TurnActionPage(int32_t start, int32_t lineCount, ActionPageTurn turn) {
  // With 120 texts the last page starts at 70, so ">" from 50 goes to 70, not 100.
  const int32_t last = std::max(0, lineCount - kActionsPerPage);
  switch (turn) {
    case ActionPageTurn::First:
      return 0;
    case ActionPageTurn::Previous:
      return std::max(0, start - kActionsPerPage);
    case ActionPageTurn::Next:
      // A page that already starts past the last one stays where it is.
      return std::max(start, std::min(start + kActionsPerPage, last));
    case ActionPageTurn::Last:
      return last;
  }
  return start;
}

std::string ActionPageLabel(int32_t start, int32_t lineCount) {
  return std::to_string(start / kActionsPerPage + 1) + "/" +
         std::to_string(lineCount / kActionsPerPage);
}
