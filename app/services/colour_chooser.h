#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Where the program asks the user for a colour: the window shows a colour dialog, tests answer
// with a colour of their own.
class ColourChooser {
 public:
  virtual ~ColourChooser() = default;
  // Asks for a colour under the title `caption`, starting at `current`. Colours are 0xBBGGRR.
  // Nothing when the user cancelled.
  virtual std::optional<uint32_t> ChooseColour(const std::string& caption, uint32_t current) = 0;
};
