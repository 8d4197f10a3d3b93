/*
 * Shows plain messages and fills numbered placeholders in translated texts.
 */
#include "prompt.h"

void ShowMessage(Prompter& prompter, const std::string& text) {
  PromptRequest request;
  request.text = text;
  request.caption = kProgramTitle;
  prompter.Ask(request);
}

// Example: "%2 of %1" with {"a","b"} gives "b of a". "%0", "%%" and "%3" with two values are
// copied unchanged.
std::string FillText(std::string_view text, std::initializer_list<std::string_view> values) {
  std::string filled;
  filled.reserve(text.size());
  for (size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '%' && at + 1 < text.size() && text[at + 1] >= '1' && text[at + 1] <= '9') {
      const size_t number = static_cast<size_t>(text[at + 1] - '1');
      if (number < values.size()) {
        filled += *(values.begin() + number);
        ++at;
        continue;
      }
    }
    filled += c;
  }
  return filled;
}
