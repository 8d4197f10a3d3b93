#include "apm_graph.h"

#include <algorithm>

#include "gamedata/replay_format.h"
#include "made_texts.h"
#include "shown_player_name.h"

int32_t WholeSeconds(const GameTime& time) {
  if (time.Hours == 0 && time.Minutes == 0 && time.Seconds == 0 && time.Milliseconds == 0)
    return -1;
  return time.Hours * 3600 + time.Minutes * 60 + time.Seconds;
}

std::string_view ApmGraphData::Text(size_t index) const {
  if (index >= textOf_.size()) return {};
  const uint32_t text = textOf_[index];
  if ((text & kOwnText) != 0) return texts_[text & ~kOwnText];
  return shared_ != nullptr && text < shared_->size() ? (*shared_)[text] : std::string_view();
}

void ApmGraphData::Add(const ApmEntry& entry, std::string_view text) {
  entries_.push_back(entry);
  textOf_.push_back(kOwnText | static_cast<uint32_t>(texts_.size()));
  texts_.push_back(text);
}

void ApmGraphData::AddShared(const ApmEntry& entry, uint32_t index) {
  entries_.push_back(entry);
  textOf_.push_back(index);
}

namespace {

ApmEntry EntryOf(const ActionRecord& action) {
  return {WholeSeconds(action.Time), action.PlayerID, action.Counted != 0};
}

// The text the library gives `action` when asked: what it wrote, also for an entry it makes no
// text of ("No translation for command ..."). True when the library made a text.
bool Ask(TranslateDataMessageFunc translate, const ActionRecord& action, std::string_view& text) {
  char* made = nullptr;
  const bool has = translate != nullptr && translate(&action, &made) != 0;
  text = made != nullptr ? std::string_view(made) : std::string_view();
  return has;
}

// Adds `action` with the text the library gave it, naming a player without a name as every page
// does.
void AddOwn(const GeneralInfo& info, const ActionRecord& action, std::string_view text,
            ApmGraphData& data) {
  const PlayerRecord* player = vantrel::PlayerOf(info, action.PlayerID);
  if (player != nullptr && IsNameless(*player)) {
    data.Add(EntryOf(action), WithShownName(text, *player));
  } else {
    data.Add(EntryOf(action), text);
  }
}

// Adds every entry of `info` with the text the library gives it when asked.
void AddAsked(const GeneralInfo& info, TranslateDataMessageFunc translate, ApmGraphData& data) {
  for (const ActionRecord* action = info.Actions; action != nullptr; action = action->Next) {
    std::string_view text;
    Ask(translate, *action, text);
    AddOwn(info, *action, text, data);
  }
}

// Adds every entry of `info`, sharing the texts the parse made: an entry the library makes a text
// of takes the next one when it begins with the entry's time; any other entry is asked for its
// text. False when they do not pair up: an entry asked has a text the made ones lack where it
// should be, or texts are left over.
bool AddShared(const GeneralInfo& info, TranslateDataMessageFunc translate, const TextList& made,
               ApmGraphData& data) {
  uint32_t next = 0;
  for (const ActionRecord* action = info.Actions; action != nullptr; action = action->Next) {
    if (HasMadeText(*action) && next < made.size() && BeginsWithTime(made[next], action->Time)) {
      data.AddShared(EntryOf(*action), next++);
      continue;
    }
    std::string_view text;
    if (Ask(translate, *action, text)) return false;
    AddOwn(info, *action, text, data);
  }
  return next == made.size();
}

}  // namespace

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
    if (!observer) data.SetTitle(curve, ShownPlayerName(player));
  }
  ApmGraphData shared = data;
  // Shared indexes stay below the mark of an entry's own text.
  if (madeTexts != nullptr && madeTexts->size() <= INT32_MAX) {
    shared.ShareTexts(madeTexts);
    if (AddShared(info, translate, *madeTexts, shared)) return shared;
  }
  AddAsked(info, translate, data);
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
