/*
 * Builds the two grids an analysis shows, the general information rows and one player row per
 * slot, from a parsed replay's GeneralInfo, and sorts the player rows. PlayerRows fills each row's
 * cells as text in PlayerColumn order through MakeRow. ApplyResultFallback and SortPlayerRows then
 * read numbers and times back out of those texts, so the formats written by MakeRow, TimeCell and
 * kNoTime are the ones the sort weights parse. The file also maps colour numbers, race flags,
 * result and race texts to names, values and picture indexes, and builds ladder profile addresses.
 */
#include "analysis_tables.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include <QCoreApplication>
#include <QString>

#include "action_walk.h"
#include "file_names.h"
#include "gamedata/game_outcome.h"
#include "gamedata/replay_format.h"
#include "gamedata/times_in_game.h"
#include "replay_context.h"
#include "shown_player_name.h"
#include "translation.h"

namespace {

// A null C string from the parse becomes an empty cell instead of being handed to std::string.
std::string Text(const char* text) {
  return text != nullptr ? text : "";
}

// Pads only single digits: 5 gives "05", while 123 stays "123", so TimeCell is only ten characters
// wide for fewer than 100 hours.
std::string TwoDigits(int32_t value) {
  return (value < 10 ? "0" : "") + std::to_string(value);
}

// For example 1 h 2 min 3 s gives "[01:02:03]", whose digit pairs sit at offsets 1, 4 and 7, where
// TimeWeight reads them.
std::string TimeCell(const GameTime& time) {
  return "[" + TwoDigits(time.Hours) + ":" + TwoDigits(time.Minutes) + ":" +
         TwoDigits(time.Seconds) + "]";
}

// The dots differ from TimeCell's colons, but TimeWeight reads only the digit pairs, so this cell
// sorts as 0 seconds, ahead of the -1 given to cells that hold no time.
constexpr char kNoTime[] = "[00.00.00]";

// A cell read as a number the way the grid's sort reads it: its leading digits, 0 for none.
int64_t Number(std::string_view cell) {
  int64_t value = 0;
  // When the cell does not start with a digit, from_chars leaves value untouched, which is where
  // the 0 comes from.
  std::from_chars(cell.data(), cell.data() + cell.size(), value);
  return value;
}

// The result cell of a row: "Win" for flag 1, nothing for -1, else "Defeat", except for the
// idle rows of the observers' team.
std::string ResultCell(int flag, bool observer, int32_t actions) {
  if (flag == 1) return "Win";
  if (flag == -1) return "";
  if (observer && actions == 0) return "";
  return "Defeat";
}

// The fields in the order the rows in PlayerRows brace-initialise them; MakeRow decides which
// column each one lands in.
struct RowValues {
  uint32_t slot;
  std::string_view colourName;
  int32_t heroes;
  int resultFlag;
  int32_t actions;
  int32_t apm;
  std::string time;
  int32_t handicap;
  std::string_view race;
  int32_t team;  // shown as it is
  std::string_view playerClass;
  std::string name;
  uint8_t playerId;
  bool observer = false;  // the slot is in the observers' team
};

PlayerRow MakeRow(const RowValues& v) {
  PlayerRow row;
  // The order must match the PlayerColumn enum. The empty string keeps the result column's place
  // and is filled just below.
  row.cells = {std::to_string(v.slot),
               std::string(v.colourName),
               v.name,
               std::string(v.playerClass),
               std::string(v.race),
               std::to_string(v.team),
               std::to_string(v.handicap),
               v.time,
               std::to_string(v.apm),
               std::to_string(v.actions),
               "",
               std::to_string(v.heroes)};
  row.cells[kColumnResult] = ResultCell(v.resultFlag, v.observer, v.actions);
  // Looked up by name, so a "none" row gets the white of kNoColour.
  row.colour = ColourValue(v.colourName);
  row.playerId = v.playerId;
  row.observer = v.observer;
  return row;
}

// Weights of the comparisons that rank texts.
int RaceWeight(std::string_view race) {
  if (race == "Orc") return 9;
  if (race == "Human") return 7;
  if (race == "Undead") return 5;
  if (race == "NightElf") return 3;
  if (race == "Random") return 1;
  return 0;
}
int ClassWeight(std::string_view playerClass) {
  if (playerClass == "Human") return 2;
  if (playerClass == "Computer") return 1;
  return 0;
}
int ResultWeight(std::string_view result) {
  if (result == "Win") return 10;
  if (result == "Defeat") return 1;
  return 0;
}

// A time cell as seconds; -1 for a cell that holds no time ("0").
int64_t TimeWeight(std::string_view cell) {
  // Empty cells reach here as "0" through Before's lambda, so they fail the length test.
  if (cell.size() < 10 || cell.front() != '[') return -1;
  return Number(cell.substr(1, 2)) * 3600 + Number(cell.substr(4, 2)) * 60 +
         Number(cell.substr(7, 2));
}

int64_t SlotWeight(std::string_view cell) {
  const int64_t slot = Number(cell);
  // Slot 0, meaning a cell without a number, is sent to the end of the ascending slot order.
  return slot == 0 ? 999 : slot;
}

// True when row `a` goes before row `b`.
bool Before(PlayerSort sort, const PlayerRow& a, const PlayerRow& b) {
  // An empty cell is read as "0", so an empty result or race cell gets weight 0 and a blank number
  // counts as 0.
  const auto cell = [](const PlayerRow& row, int column) -> std::string_view {
    const std::string& text = row.cells[static_cast<size_t>(column)];
    return text.empty() ? std::string_view("0") : std::string_view(text);
  };
  switch (sort) {
    // Slots is the only ascending order. Every other case puts the larger weight or number first.
    case PlayerSort::Slots:
      return SlotWeight(cell(a, kColumnSlot)) < SlotWeight(cell(b, kColumnSlot));
    case PlayerSort::Class:
      return ClassWeight(cell(a, kColumnClass)) > ClassWeight(cell(b, kColumnClass));
    case PlayerSort::Race:
      return RaceWeight(cell(a, kColumnRace)) > RaceWeight(cell(b, kColumnRace));
    case PlayerSort::Team:
      return Number(cell(a, kColumnTeam)) > Number(cell(b, kColumnTeam));
    case PlayerSort::Handicap:
      return Number(cell(a, kColumnHandicap)) > Number(cell(b, kColumnHandicap));
    case PlayerSort::Time:
      return TimeWeight(cell(a, kColumnTime)) > TimeWeight(cell(b, kColumnTime));
    case PlayerSort::Apm:
      return Number(cell(a, kColumnApm)) > Number(cell(b, kColumnApm));
    case PlayerSort::Actions:
      return Number(cell(a, kColumnActions)) > Number(cell(b, kColumnActions));
    case PlayerSort::Result:
      return ResultWeight(cell(a, kColumnResult)) > ResultWeight(cell(b, kColumnResult));
    case PlayerSort::Heroes:
      return Number(cell(a, kColumnHeroes)) > Number(cell(b, kColumnHeroes));
  }
  return false;
}

void MergeSort(std::vector<PlayerRow>& rows, std::vector<PlayerRow>& scratch, size_t first,
               size_t last, PlayerSort sort) {
  if (first >= last) return;
  // The bounds are inclusive. For three rows, first 0 and last 2 give middle 1, halves [0,1] and
  // [2,2].
  const size_t middle = (first + last) / 2;
  MergeSort(rows, scratch, first, middle, sort);
  MergeSort(rows, scratch, middle + 1, last, sort);
  size_t left = first, right = middle + 1;
  // One buffer serves every level of the recursion, because it is filled only after both recursive
  // calls have returned and is emptied again here.
  scratch.clear();
  // On a tie Before is false, so the second half's row is taken.
  while (left <= middle && right <= last) {
    // The first half's row is taken while it goes before the second half's.
    if (Before(sort, rows[left], rows[right])) {
      scratch.push_back(std::move(rows[left++]));
    } else {
      scratch.push_back(std::move(rows[right++]));
    }
  }
  while (left <= middle)
    scratch.push_back(std::move(rows[left++]));
  while (right <= last)
    scratch.push_back(std::move(rows[right++]));
  // Moves the merged run back over [first, last]. The rows it came from were left moved-from and
  // are overwritten here.
  std::move(scratch.begin(), scratch.end(), rows.begin() + static_cast<ptrdiff_t>(first));
}

struct Colour {
  const char* name;
  uint32_t value;  // 0xBBGGRR
};
// The game's player colours by number: twelve up to 1.28, twenty-four from 1.29 on.
constexpr std::array<Colour, kPlayerColours> kColours = {{
    {"red", 0x0000FF},        {"blue", 0xFF0000},       {"cyan", 0x808000},
    {"purple", 0x800080},     {"yellow", 0x00FFFF},     {"orange", 0x0E8AFE},
    {"green", 0x00FF00},      {"pink", 0xFF00FF},       {"gray", 0x808080},
    {"light blue", 0xF0CAA6}, {"dark green", 0x008000}, {"brown", 0x042A4E},
    {"maroon", 0x00009B},     {"navy", 0xC30000},       {"turquoise", 0xFFEA00},
    {"violet", 0xFE00BE},     {"wheat", 0x87CDEB},      {"peach", 0x8BA4F8},
    {"mint", 0x80FFBF},       {"lavender", 0xEBB9DC},   {"coal", 0x282828},
    {"snow", 0xFFF0EB},       {"emerald", 0x1E7800},    {"peanut", 0x336FA4},
}};
// The white returned for names and numbers outside kColours.
constexpr Colour kNoColour = {"none", 0xFFFFFF};

}  // namespace

// QT_TRANSLATE_NOOP only marks the texts for translation extraction. The colour column (index 1)
// has an empty title.
const std::array<const char*, kPlayerColumnCount> kPlayerColumnTitles = {
    QT_TRANSLATE_NOOP("PlayersGrid", "Слот"),     "",
    QT_TRANSLATE_NOOP("PlayersGrid", "Имя"),      QT_TRANSLATE_NOOP("PlayersGrid", "Класс игрока"),
    QT_TRANSLATE_NOOP("PlayersGrid", "Раса"),     QT_TRANSLATE_NOOP("PlayersGrid", "Команда"),
    QT_TRANSLATE_NOOP("PlayersGrid", "Handicap"), QT_TRANSLATE_NOOP("PlayersGrid", "Время в игре"),
    QT_TRANSLATE_NOOP("PlayersGrid", "APM"),      QT_TRANSLATE_NOOP("PlayersGrid", "Действий"),
    QT_TRANSLATE_NOOP("PlayersGrid", "Рез."),     QT_TRANSLATE_NOOP("PlayersGrid", "Героев")};
// Widths in pixels in PlayerColumn order, twelve entries to match kPlayerColumnCount.
const std::array<int, kPlayerColumnCount> kPlayerColumnWidths = {29, 12, 115, 70, 24, 47,
                                                                 64, 64, 35,  54, 25, 42};

const std::array<PlayerSortItem, 10> kPlayerSortItems = {{
    {PlayerSort::Slots, QT_TRANSLATE_NOOP("PlayersGrid", "Слоты")},
    {PlayerSort::Class, QT_TRANSLATE_NOOP("PlayersGrid", "Класс игрока")},
    {PlayerSort::Race, QT_TRANSLATE_NOOP("PlayersGrid", "Раса")},
    {PlayerSort::Team, QT_TRANSLATE_NOOP("PlayersGrid", "Команда")},
    {PlayerSort::Handicap, QT_TRANSLATE_NOOP("PlayersGrid", "Handicap")},
    {PlayerSort::Time, QT_TRANSLATE_NOOP("PlayersGrid", "Время в игре")},
    {PlayerSort::Apm, QT_TRANSLATE_NOOP("PlayersGrid", "APM")},
    {PlayerSort::Actions, QT_TRANSLATE_NOOP("PlayersGrid", "Действий")},
    {PlayerSort::Result, QT_TRANSLATE_NOOP("PlayersGrid", "Результат")},
    {PlayerSort::Heroes, QT_TRANSLATE_NOOP("PlayersGrid", "Героев")},
}};

const std::array<const char*, 4> kLadderGatewayTitles = {
    "Northrend (Europe)", "Kalimdor (Asia)", "Azeroth (U.S. East)", "Lordaeron (U.S. West)"};

std::vector<InfoRow> GeneralInformationRows(const TQuorvel_Is_Here& context,
                                            const std::string& gameSpeedText) {
  std::vector<InfoRow> rows;
  // Dereferenced at once, so the context must hold a result.
  const GeneralInfo& info = *context.Info;
  rows.push_back(
      {TrText("GeneralInformation", "Анализ реплея"), SplitPath(context.ReplayPath).name});
  rows.push_back({TrText("GeneralInformation", "Карта"), Text(info.MapName)});
  rows.push_back({TrText("GeneralInformation", "Имя игры"), Text(info.GameName)});
  rows.push_back({TrText("GeneralInformation", "Тип игры"), context.GameTypeText});
  rows.push_back({TrText("GeneralInformation", "Версия"), context.VersionText});
  rows.push_back({TrText("GeneralInformation", "Автор карты"), Text(info.GameCreatorName)});
  rows.push_back({TrText("GeneralInformation", "Продолжительность"), context.DurationText});
  rows.push_back(
      {TrText("GeneralInformation", "Кол-во игроков"), std::to_string(info.PlayerCount)});
  rows.push_back(
      {TrText("GeneralInformation", "Стартовых позиций"), std::to_string(info.StartSpotCount)});
  rows.push_back({TrText("GeneralInformation", "Скорость игры"), gameSpeedText});
  const char* observersText = nullptr;
  // Only the four handled values give an "observers" row; any other value, such as 1, adds none.
  switch (info.Observers) {
    case 0:
      observersText = QT_TRANSLATE_NOOP("GeneralInformation", "запрещены");
      break;
    case 2:
      observersText = QT_TRANSLATE_NOOP("GeneralInformation", "после поражения");
      break;
    case 3:
      observersText = QT_TRANSLATE_NOOP("GeneralInformation", "допускаются");
      break;
    case 4:
      observersText = QT_TRANSLATE_NOOP("GeneralInformation", "судьи");
      break;
    default:
      break;
  }
  if (observersText != nullptr) {
    rows.push_back(
        {TrText("GeneralInformation", "Наблюдатели"), TrText("GeneralInformation", observersText)});
  }
  rows.push_back({TrText("GeneralInformation", "Настройки:"), ""});
  const std::pair<uint8_t, const char*> flags[] = {
      {info.TeamsTogether, "> TeamsTogether"},
      {info.FixedTeams, "> FixedTeams"},
      {info.FullSharedUnitControl, "> FullSharedUnitControl"},
      {info.RandomHero, "> RandomHero"},
      {info.RandomRaces, "> RandomRaces"},
  };
  // Each nonzero flag gets a row of its own with an empty key, under the settings heading.
  for (const auto& [set, text] : flags) {
    if (set) rows.push_back({"", text});
  }
  // Which team number holds the observers depends on the replay's version and build.
  const int observers = vantrel::ObserverTeam(info.GameVersion, info.BuildNumber);
  for (int team = 0; team < kTeamSlots; ++team) {
    const int32_t count = context.TeamCount[static_cast<size_t>(team)];
    if (count <= 0) continue;
    rows.push_back({team == observers
                        ? TrText("GeneralInformation", "Наблюдатели:")
                        : QCoreApplication::translate("GeneralInformation", "Команда %1")
                              .arg(team + 1)
                              .toStdString(),
                    ""});
    // Lists no more than kTeamEntries names, even when the count is larger.
    for (int32_t i = 0; i < count && i < kTeamEntries; ++i) {
      rows.push_back({"", context.TeamPlayers[static_cast<size_t>(team)][static_cast<size_t>(i)]});
    }
  }
  return rows;
}

std::string_view ColourName(uint8_t number) {
  // Numbers 0 to 23 index kColours; 24 and above give "none".
  return number < kPlayerColours ? kColours[number].name : kNoColour.name;
}

std::string_view SlotColourName(const GeneralInfo& info, uint8_t number) {
  // The version's slot count bounds the colour numbers: a number at or above it names no colour
  // even when kColours has an entry for it.
  const int colours =
      vantrel::PlayerSlotCount(vantrel::FormatOf(info.GameVersion, info.BuildNumber));
  return number < colours ? ColourName(number) : kNoColour.name;
}

uint32_t ColourValue(std::string_view name) {
  for (const Colour& colour : kColours) {
    if (name == colour.name) return colour.value;
  }
  return kNoColour.value;
}

std::string_view RaceText(uint8_t race) {
  // The first set bit in this order wins: flags 0x21 give "Human". A value with none of these
  // bits, such as 0x10, is "Undefined".
  if (race & 0x01) return "Human";
  if (race & 0x02) return "Orc";
  if (race & 0x04) return "NightElf";
  if (race & 0x08) return "Undead";
  if (race & 0x20) return "Random";
  return "Undefined";
}

int32_t ActionsPerMinute(uint32_t actions, const GameTime& time) {
  // Minutes and seconds are added to an int64 hours term, so the sum cannot overflow.
  const int64_t seconds =
      static_cast<int64_t>(time.Hours) * 3600 + time.Minutes * 60 + time.Seconds;
  if (seconds <= 0) return 0;
  // Widening before multiplying keeps actions * 60 from overflowing. For example 450 actions over
  // 0:05:00 (300 s) gives 450 * 60 / 300 = 90.
  return static_cast<int32_t>(static_cast<int64_t>(actions) * 60 / seconds);
}

std::vector<PlayerRow> PlayerRows(const GeneralInfo& info, bool quickView, const ActionWalk* walk) {
  std::vector<PlayerRow> rows;
  const uint8_t observerTeam = vantrel::ObserverTeam(info.GameVersion, info.BuildNumber);
  // A null slot table gives no rows, whatever SlotRecordCount says.
  const int32_t count = info.Slots != nullptr ? info.SlotRecordCount : 0;
  // Built once per call and asked for each player's time in the loop.
  const TimesInGame times(info);
  for (int32_t index = 0; index < count; ++index) {
    const SlotRecord* slot = &info.Slots[index];
    const uint32_t number = static_cast<uint32_t>(index) + 1;
    // Statuses 0 and 1 give the same row apart from the name text, with a fixed team of 13 and no
    // colour.
    if (slot->SlotStatus == 0 || slot->SlotStatus == 1) {
      rows.push_back(MakeRow({number, "none", 0, -1, 0, 0, kNoTime, 0, "Undefined", 13, "",
                              slot->SlotStatus == 0 ? TrText("PlayersGrid", "пусто")
                                                    : TrText("PlayersGrid", "Закрыто"),
                              0}));
      continue;
    }
    // Computer slots get their colour, race, handicap and team but no time, statistics or result,
    // and are named after their AI strength.
    if (!slot->IsHuman) {
      rows.push_back(MakeRow({number, SlotColourName(info, slot->ColorNumber), 0, -1, 0, 0, kNoTime,
                              slot->PlayerHandicap, RaceText(slot->Race), slot->TeamNumber + 1,
                              "Computer", "A.I. (" + std::to_string(slot->AIStrength) + ")", 0}));
      continue;
    }
    const PlayerRecord* player = vantrel::PlayerOf(info, slot->PlayerID);
    // A human slot whose player id matches no player record shows "NULL" and team 0, so
    // ApplyResultFallback never matches its team.
    if (player == nullptr) {
      rows.push_back(
          MakeRow({number, "none", 0, -1, 0, 0, kNoTime, 0, "Undefined", 0, "NULL", "NULL", 0}));
      continue;
    }
    const GameTime timeInGame = times.Of(*player);
    const bool observer = slot->TeamNumber == observerTeam;
    // Flag -1 leaves the result cell empty, both in quick view and for every observer, so
    // observers show neither "Win" nor "Defeat".
    const int flag = quickView || observer ? -1 : (player->Winner ? 1 : 0);
    const int32_t actions = quickView ? 0 : static_cast<int32_t>(player->ActionsTotal);
    // Counts the distinct hero ids in the walk's tally, or 0 in quick view or without a walk.
    const int32_t heroes =
        quickView || walk == nullptr
            ? 0
            : static_cast<int32_t>(walk->Tally(player->PlayerID).heroes.items().size());
    rows.push_back(MakeRow({number, SlotColourName(info, slot->ColorNumber), heroes, flag, actions,
                            quickView ? 0 : ActionsPerMinute(player->ActionsTotal, timeInGame),
                            TimeCell(timeInGame), slot->PlayerHandicap, RaceText(slot->Race),
                            slot->TeamNumber + 1, "Human", ShownPlayerName(*player),
                            player->PlayerID, observer}));
  }
  return rows;
}

void ApplyResultFallback(const GeneralInfo& info, std::vector<PlayerRow>& rows) {
  // Without player records no winner can be checked, so the rows stay as PlayerRows made them.
  if (info.Players == nullptr) return;
  // Any player the library marked as winner means its results stand, and the fallback does
  // nothing.
  for (int32_t i = 0; i < info.PlayerCount; ++i) {
    if (info.Players[i].Winner) return;
  }
  const GameOutcome outcome = DecideGameOutcome(info);
  if (outcome.rule == WinRule::None) return;
  // The rows that show a slot of the winning team, humans and computers, win (the slot cell
  // tells the slot of a row; a human slot without its player shows no team).
  const std::string winners = std::to_string(outcome.winningTeam + 1);
  // Bounds the slot index read from each row, so that info.Slots is only read inside its table.
  const int32_t count = info.Slots != nullptr ? info.SlotRecordCount : 0;
  for (PlayerRow& row : rows) {
    // The slot cell holds index + 1. For example slot "3" reads Slots[2], and a winning team 1
    // matches the team cell "2".
    const int64_t slot = Number(row.cells[kColumnSlot]) - 1;
    if (slot < 0 || slot >= count || row.cells[kColumnTeam] != winners) continue;
    if (SlotResult(info.Slots[slot], outcome) == PlayerResult::Win)
      row.cells[kColumnResult] = "Win";
  }
}

void SortPlayerRows(std::vector<PlayerRow>& rows, PlayerSort sort) {
  // Guards rows.size() - 1 below against unsigned wrap-around on an empty vector.
  if (rows.empty()) return;
  std::vector<PlayerRow> scratch;
  // Reserved once so the merges never reallocate the shared buffer.
  scratch.reserve(rows.size());
  MergeSort(rows, scratch, 0, rows.size() - 1, sort);
}

int RacePicture(std::string_view race, bool observer) {
  // Checked before the plain "Random" case, which would otherwise take observer rows as well.
  if (race == "Random" && observer) return 5;
  if (race == "Orc") return 0;
  if (race == "Human") return 1;
  if (race == "Undead") return 2;
  if (race == "NightElf") return 3;
  if (race == "Random") return 4;
  if (race == "Undefined") return 13;
  return -1;
}

int ResultPicture(std::string_view result) {
  if (result == "Win") return 6;
  if (result == "Defeat") return 7;
  return -1;
}

std::string LadderProfileUrl(std::string_view host, int index, std::string_view playerName) {
  static const char* const kGateways[] = {"Northrend", "Kalimdor", "Azeroth", "Lordaeron"};
  // Only indexes 0 to 3 name a gateway in kGateways; any other index gives an empty address.
  if (index < 0 || index >= 4) return {};
  std::string url = "https://" + std::string(host);
  // Gateway 0 uses a lower-case path segment; the other three use an upper-case one.
  url += index == 0 ? "/war3/ladder/w3xp-player-profile.aspx?Gateway="
                    : "/war3/ladder/W3XP-player-profile.aspx?Gateway=";
  url += kGateways[index];
  url += "&PlayerName=";
  // The name is a query value: everything but unreserved characters is percent-encoded, so
  // that a '#' or '&' in a name cannot cut the address.
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const unsigned char c : playerName) {
    // The c < 0x80 test keeps bytes that the locale's isalnum might accept, outside ASCII,
    // percent-encoded. For example the UTF-8 bytes C3 A9 become "%C3%A9".
    if (std::isalnum(c) != 0 && c < 0x80) {
      url += static_cast<char>(c);
    } else if (c == '-' || c == '_' || c == '.' || c == '~') {
      url += static_cast<char>(c);
    } else {
      url += '%';
      // The high nibble and then the low nibble as upper-case hex: a space (0x20) becomes "%20".
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}
