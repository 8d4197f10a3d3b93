#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Every message box and question of the program goes through one prompter: the window shows
// them, tests answer and record them.

enum class PromptIcon { None, Information, Warning, Error, Question };
enum class PromptButtons { Ok, YesNo, OkCancel };
enum class PromptAnswer { Ok, Yes, No, Cancel };

struct PromptRequest {
  std::string text;
  std::string caption;  // empty: no title
  PromptIcon icon = PromptIcon::None;
  PromptButtons buttons = PromptButtons::Ok;
  PromptAnswer defaultAnswer = PromptAnswer::Ok;
  std::string details;  // more lines the user may open, read and copy (empty: none)
};

class Prompter {
 public:
  virtual ~Prompter() = default;
  // Shows the request and waits for the answer.
  virtual PromptAnswer Ask(const PromptRequest& request) = 0;
};

// The program's title, the caption of plain messages.
inline constexpr char kProgramTitle[] = "Quorvel";

// A plain message: the text, the program's title, an OK button.
void ShowMessage(Prompter& prompter, const std::string& text);

// `text` with each "%1" to "%9" replaced by the value of that number (the first value is %1), so
// that a translated text may put its values where its language wants them. A number without a
// value and every other '%' stay as they are; a value is put in as it is, bytes and '%' included.
std::string FillText(std::string_view text, std::initializer_list<std::string_view> values);
