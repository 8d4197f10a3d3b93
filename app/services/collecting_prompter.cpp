/*
 * Records each prompt's text and answers with its default; Take hands the texts over and empties
 * the list.
 */
#include "collecting_prompter.h"

#include <utility>

PromptAnswer CollectingPrompter::Ask(const PromptRequest& request) {
  messages_.push_back(request.text);
  return request.defaultAnswer;
}

std::vector<std::string> CollectingPrompter::Take() {
  return std::exchange(messages_, {});
}
