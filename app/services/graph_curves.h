#pragma once

#include <array>
#include <cstdint>

// The look of the twelve curves of the APM graph, one per player id 1 to 12. The analysis sets
// them from the players' slot colours and the configured width and style; the options dialog
// changes them, and the graph draws with them at once.

// The pen styles of the curves, by their number in the configuration (CurrentLineStyle) and in
// the style lists: "Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot", "Small Dots".
enum class CurveStyle : int32_t { Solid, Dash, Dot, DashDot, DashDotDot, SmallDots };
inline constexpr int32_t kCurveStyleCount = 6;
inline constexpr int32_t kMinCurveWidth = 1;
inline constexpr int32_t kMaxCurveWidth = 10;
inline constexpr int kCurveCount = 12;

struct CurveSetting {
  uint32_t colour = 0xFFFFFF;  // 0xBBGGRR, as the players grid's colour table gives it
  int32_t width = 1;
  CurveStyle style = CurveStyle::Solid;
  bool operator==(const CurveSetting&) const = default;
};

// Curve k belongs to the player with id k + 1.
using CurveSettings = std::array<CurveSetting, kCurveCount>;
