#pragma once

#include <string>
#include <vector>

#include "prompt.h"

// A prompter that shows nothing: it keeps the text of every message and answers every question
// with its default answer. Work that runs unattended (a timer, a command line) hears what the
// program would have asked and tells it its own way.
class CollectingPrompter : public Prompter {
 public:
  PromptAnswer Ask(const PromptRequest& request) override;

  // The texts kept since the last Take, in order; they are forgotten.
  std::vector<std::string> Take();

 private:
  std::vector<std::string> messages_;
};
