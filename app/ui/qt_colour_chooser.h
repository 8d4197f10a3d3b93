#pragma once

#include <QWidget>

#include "services/colour_chooser.h"

// Asks for a colour with the desktop's colour dialog, owned by a window.
class QtColourChooser : public ColourChooser {
 public:
  explicit QtColourChooser(QWidget* owner = nullptr) : owner_(owner) {}
  std::optional<uint32_t> ChooseColour(const std::string& caption, uint32_t current) override;

 private:
  QWidget* owner_;
};
