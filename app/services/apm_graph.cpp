#include "apm_graph.h"

#include <algorithm>

#include "gamedata/replay_format.h"

int32_t WholeSeconds(const GameTime& time) {
  if (time.Hours == 0 && time.Minutes == 0 && time.Seconds == 0 && time.Milliseconds == 0)
    return -1;
  return time.Hours * 3600 + time.Minutes * 60 + time.Seconds;
}

std::string_view ApmGraphData::Text(size_t index) const {
  const TextList& texts = shared_ != nullptr ? *shared_ : texts_;
  return index < texts.size() ? texts[index] : std::string_view();
}

void ApmGraphData::Add(const ApmEntry& entry, std::string_view text) {
  entries_.push_back(entry);
  if (shared_ == nullptr) texts_.push_back(text);
}

ApmGraphData TakeApmGraphData(const GeneralInfo& info, TranslateDataMessageFunc translate,
                              std::shared_ptr<const TextList> madeTexts) {
  ApmGraphData data;
  const uint8_t observers = vantrel::ObserverTeam(info.GameVersion, info.BuildNumber);
  std::array<bool, kCurveCount> named{};
  for (int32_t i = 0; info.Players != nullptr && i < info.PlayerCount; ++i) {
    const PlayerRecord& player = info.Players[i];
    if (player.PlayerID < 1 || player.PlayerID > kCurveCount) continue;
    const int curve = player.PlayerID - 1;
    // A player id names one player: the first record of an id gives its title.
    if (named[static_cast<size_t>(curve)]) continue;
    named[static_cast<size_t>(curve)] = true;
    const bool observer = player.Slot != nullptr && player.Slot->TeamNumber == observers;
    if (!observer && player.PlayerName != nullptr) data.SetTitle(curve, player.PlayerName);
  }
  size_t entries = 0;
  for (const ActionRecord* action = info.Actions; action != nullptr; action = action->Next)
    ++entries;
  const bool shared = madeTexts != nullptr && madeTexts->size() == entries;
  if (shared) data.ShareTexts(std::move(madeTexts));
  for (const ActionRecord* action = info.Actions; action != nullptr; action = action->Next) {
    char* text = nullptr;
    // The library names what it cannot translate ("No translation for command ...") and says
    // "no text" all the same; what it wrote is kept either way.
    if (!shared && translate != nullptr) translate(action, &text);
    data.Add({WholeSeconds(action->Time), action->PlayerID, action->Counted != 0},
             text != nullptr ? std::string_view(text) : std::string_view());
  }
  return data;
}

ApmCurvePoints ComputeApmPoints(const ApmGraphData& data, int32_t interval,
                                const std::array<bool, kCurveCount>& ticked) {
  ApmCurvePoints points;
  if (interval < kMinApmInterval) return points;
  std::array<int32_t, 256> counters{};
  int64_t boundary = 0;
  for (const ApmEntry& entry : data.entries()) {
    if (entry.seconds - boundary >= interval) {
      for (int k = 0; k < kCurveCount; ++k) {
        int32_t& counter = counters[static_cast<size_t>(k + 1)];
        if (counter > 0 && ticked[static_cast<size_t>(k)]) {
          points[static_cast<size_t>(k)].push_back(
              {entry.seconds, counter, std::to_string(entry.seconds / 60)});
        }
        counter = 0;
      }
      // Once per crossing, however far the entry lies past the boundary.
      boundary += interval;
    }
    if (entry.counted) ++counters[entry.playerId];
  }
  return points;
}

TextList TextsNear(const ApmGraphData& data, int32_t x) {
  TextList texts;
  const std::vector<ApmEntry>& entries = data.entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    const int32_t t = entries[i].seconds;
    if (x - kClickReachSeconds < t && t < x + kClickReachSeconds) {
      const std::string_view text = data.Text(i);
      if (!text.empty()) texts.push_back(text);
    }
  }
  return texts;
}

CurveSettings AnalysisCurves(const std::array<uint32_t, kCurveCount>& colours, int32_t width,
                             int32_t style) {
  CurveSettings curves;
  const CurveStyle known =
      style >= 0 && style < kCurveStyleCount ? static_cast<CurveStyle>(style) : CurveStyle::Solid;
  for (size_t k = 0; k < curves.size(); ++k)
    curves[k] = {colours[k], std::clamp(width, kMinCurveWidth, kMaxCurveWidth), known};
  return curves;
}
