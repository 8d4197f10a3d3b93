#pragma once

#include <cstdint>
#include <string>

// The actions pages: the action texts fifty to a page, turned by four buttons.

inline constexpr int32_t kActionsPerPage = 50;

enum class ActionPageTurn {
  First,     // "|<"
  Previous,  // "<"
  Next,      // ">"
  Last,      // ">|"
};

// The index of the first text shown after `turn` from the page starting at `start`, with
// `lineCount` texts. "<" stops at 0. ">" and ">|" stop at the last page, which shows the last
// fifty texts (all of them when there are fewer), so no turn leads to a partial or empty page
// past the end.
int32_t TurnActionPage(int32_t start, int32_t lineCount, ActionPageTurn turn);

// The page label: start / 50 + 1, "/", lineCount / 50 (integer divisions): "1/2" for the first
// of 120 texts.
std::string ActionPageLabel(int32_t start, int32_t lineCount);
