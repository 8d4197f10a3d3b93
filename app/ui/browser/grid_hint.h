#pragma once

#include <QString>

// The hints of the program: rich text where "<br>" breaks a line, in "Courier New" at 8 points
// on a pale yellow (RGB 250, 252, 182), at most 258 pixels wide, visible for 10 seconds.
inline constexpr int kHintMaxWidth = 258;
inline constexpr int kHintDuration = 10000;  // milliseconds

// Sets the application's hint font and colours. Style sheets of a skin may still restyle hints.
void ApplyHintStyle();

// The rich text of a hint text: every part between the "<br>" marks shown as the text it is
// (a '<' or '&' of a file or map name is no markup), lines broken at the marks, and wrapped at
// 258 pixels when a line is wider.
QString HintHtml(const QString& text);
