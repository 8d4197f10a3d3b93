#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graph_curves.h"
#include "text_list.h"
#include "vantrel.h"

// The actions-per-minute graph: what it keeps of an analysis, the points it draws and the texts a
// click on a point lists. Everything is a copy taken while the parse result is still held, so the
// graph can be drawn and clicked after the parser's result pool was emptied by any later parse.

// The time of an action entry in whole seconds; -1 for an entry whose four time parts are all 0
// (the entries read before the game clock ran).
int32_t WholeSeconds(const GameTime& time);

// One entry of the action list (of any kind), as the graph needs it.
struct ApmEntry {
  int32_t seconds = 0;  // WholeSeconds of its time
  uint8_t playerId = 0;
  bool counted = false;  // the entry was added to the player's action total
};

// What the graph keeps of one full analysis.
class ApmGraphData {
 public:
  const std::vector<ApmEntry>& entries() const { return entries_; }
  // The library's text of entry `index`, empty when the library gave none.
  std::string_view Text(size_t index) const;
  // The series titles by curve (player id - 1): the player's name; empty for an observer and for
  // an id without a player (such series have no legend entry).
  const std::array<std::string, kCurveCount>& titles() const { return titles_; }

  // Adds an entry with a text of its own (copied).
  void Add(const ApmEntry& entry, std::string_view text);
  // Adds an entry whose text is text `index` of the shared texts.
  void AddShared(const ApmEntry& entry, uint32_t index);
  // The texts AddShared refers to, held elsewhere as well (the copy the action pages show).
  void ShareTexts(std::shared_ptr<const TextList> texts) { shared_ = std::move(texts); }
  void SetTitle(int curve, std::string title) { titles_.at(static_cast<size_t>(curve)) = title; }

 private:
  // Marks an index of textOf_ as one of texts_.
  static constexpr uint32_t kOwnText = 0x80000000u;

  std::vector<ApmEntry> entries_;
  std::vector<uint32_t> textOf_;  // by entry: kOwnText and its index in texts_, or one of shared_
  std::shared_ptr<const TextList> shared_;
  TextList texts_;
  std::array<std::string, kCurveCount> titles_;
};

// Copies the action list of `info` with the text `translate` (the library's TranslateDataMessage,
// looked up by the caller) makes of each entry. `info` must be a full parse the library still
// holds, the last one it made: the texts name players of its last parse. A null `translate`
// leaves every text empty.
//
// `madeTexts` may hold the copied texts the parse made (GeneralInfo.Texts, which holds one text
// per entry that has one, in list order: every leave and chat entry and every command but those
// the library makes none of). The data shares them: an entry takes the next one when it begins
// with the entry's time, and any other entry is translated (the library writes a line for those
// it makes no text of). When the library makes a text the made ones lack where it should be, or
// texts are left over, they do not pair, and every entry is translated.
ApmGraphData TakeApmGraphData(const GeneralInfo& info, TranslateDataMessageFunc translate,
                              std::shared_ptr<const TextList> madeTexts = nullptr);

// One point of a curve.
struct ApmPoint {
  int32_t x = 0;      // seconds: the time of the first entry past the interval's boundary
  int32_t y = 0;      // the player's counted actions in the interval
  std::string label;  // x in whole minutes
  bool operator==(const ApmPoint&) const = default;
};

using ApmCurvePoints = std::array<std::vector<ApmPoint>, kCurveCount>;

// The points of the twelve curves for an interval of `interval` seconds. Every curve's counter
// is reset at every boundary; only the curves whose `ticked` flag is set get points, and only
// for intervals in which their player made counted actions. The counts after the last boundary
// are not drawn. An interval below 1 second gives no points: with 0 every entry would be a
// boundary of its own.
ApmCurvePoints ComputeApmPoints(const ApmGraphData& data, int32_t interval,
                                const std::array<bool, kCurveCount>& ticked);

// How far around a clicked point the listing reaches: entries of x - 30 < t < x + 30.
inline constexpr int32_t kClickReachSeconds = 30;

// The texts of the entries within half a minute of `x` seconds, in list order. Entries without a
// text are left out.
TextList TextsNear(const ApmGraphData& data, int32_t x);

// The curve settings an analysis starts the graph with: every curve of `width` and `style` (the
// configured CurrentLineWidth and CurrentLineStyle; a width outside 1 to 10 is brought into it,
// a style number without a style is Solid), curve k of colours[k] (the slot colour of player
// id k + 1, 0xBBGGRR).
CurveSettings AnalysisCurves(const std::array<uint32_t, kCurveCount>& colours, int32_t width,
                             int32_t style);

// The smallest and largest interval of the spin box, in seconds.
inline constexpr int32_t kMinApmInterval = 1;
inline constexpr int32_t kMaxApmInterval = 6600;
inline constexpr int32_t kDefaultApmInterval = 60;
