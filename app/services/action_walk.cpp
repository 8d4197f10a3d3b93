/*
 * Makes the ActionWalk in one pass: WalkActions runs a Walker, which charts the human non-observer
 * players as strip rows, notes the entries the library filed as buildings, takes each action entry
 * in list order, then copies the action texts and writes the minimap lines. Header runs for every
 * entry and shares the minutes, pending seconds and last column time with Put, so each cell lands
 * in the column of its own moment. Chats and leaves feed the chat list and strip; commands feed
 * the tallies and event cells. The later functions read the result: counted lists, strip lookups,
 * time forms and the selected cell's texts.
 */
#include "action_walk.h"

#include <QString>
#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "gamedata/replay_format.h"
#include "made_texts.h"
#include "shown_player_name.h"
#include "translation.h"

namespace {

// Shown for an id with no player record, in chat lines and centred names.
constexpr char kUnknownPlayerName[] = "Error";
constexpr char kLeaveRest[] = "  ";

// Pads only 0 to 9 with a zero: 7 gives "07", 250 stays "250", and a negative value is written as
// is.
std::string TwoDigits(int32_t value) {
  return (value >= 0 && value < 10 ? "0" : "") + std::to_string(value);
}

bool SameTime(const GameTime& a, const GameTime& b) {
  return a.Hours == b.Hours && a.Minutes == b.Minutes && a.Seconds == b.Seconds &&
         a.Milliseconds == b.Milliseconds;
}

// An object id of a field record: up to four characters, cut at the first zero.
std::string ObjectId(const char* itemId) {
  // strnlen stops at four bytes, so an id that fills all four without a zero still ends there:
  // "hfoo" gives "hfoo".
  return std::string(itemId, strnlen(itemId, 4));
}

std::string Escaped(const std::string& text) {
  return QString::fromStdString(text).toHtmlEscaped().toStdString();
}

std::string NameOf(const PlayerRecord* player) {
  return player != nullptr ? ShownPlayerName(*player) : kUnknownPlayerName;
}

// The walk's state besides what it makes.
class Walker {
 public:
  // Keeps references only: `info` and `names` must stay valid during the walk, and `walk` receives
  // everything made.
  Walker(const GeneralInfo& info, const ActionWalkNames& names, ActionWalk& walk)
      : info_(info), names_(names), walk_(walk) {}

  // Prepare must come first: it fills rowOf_, which every cell checks, and appends the column into
  // which the first Header writes its minutes; NoteBuildings must precede the loop that asks
  // buildings_.
  void Run() {
    Prepare();
    NoteBuildings();
    for (const ActionRecord* action = info_.Actions; action != nullptr; action = action->Next) {
      ++walk_.entriesWalked;
      Take(*action);
    }
    CopyTexts();
    MinimapLines();
  }

 private:
  // The strip's rows, the longest name and the narrow first column.
  void Prepare() {
    // Slots of this team are observers and get no row.
    const uint8_t observers = vantrel::ObserverTeam(info_.GameVersion, info_.BuildNumber);
    for (int32_t i = 0; info_.Players != nullptr && i < info_.PlayerCount; ++i) {
      const PlayerRecord& player = info_.Players[i];
      const std::string name = NameOf(&player);
      // Counted over every player, charted or not, so all centred names in the chat list share one
      // width.
      longest_ = std::max(longest_, CharacterCount(name));
      const SlotRecord* slot = player.Slot;
      if (slot == nullptr || !slot->IsHuman || slot->TeamNumber == observers) continue;
      // A player id names one player: a second record of the same id gets no row of its own.
      if (rowOf_[player.PlayerID] >= 0) continue;
      // The row is the number of rows so far, so rows follow the player array's order.
      rowOf_[player.PlayerID] = static_cast<int32_t>(walk_.strip.names.size());
      walk_.strip.names.push_back(name);
      walk_.strip.playerIds.push_back(player.PlayerID);
    }
    // The narrow first column; the first entry's minutes go into it.
    walk_.strip.columns.emplace_back();
  }

  void Take(const ActionRecord& action) {
    // Runs for every entry of any kind, so minutes may be written to the last column even by an
    // entry that puts no cell.
    Header(action.Time);
    switch (action.Kind) {
      case VANTREL_KIND_CHAT:
        Chat(action);
        break;
      case VANTREL_KIND_LEAVE:
        Leave(action);
        break;
      case VANTREL_KIND_COMMAND:
        Command(action);
        break;
      default:
        break;
    }
  }

  // The minutes go to the strip's last column when they change; the seconds wait for the next
  // column, which only a cell of this entry can append.
  void Header(const GameTime& time) {
    // Only a change writes minutes: entries at 5:07 and 5:40 write "5" once, into whichever column
    // is last at the first of them.
    if (!lastMinutes_ || *lastMinutes_ != time.Minutes) {
      walk_.strip.columns.back().minutes = std::to_string(time.Minutes);
      lastMinutes_ = time.Minutes;
    }
    // Overwritten by each entry; Put takes it only when it appends a column.
    pendingSeconds_ = std::to_string(time.Seconds);
  }

  void Chat(const ActionRecord& action) {
    // Read as chat data because the kind says so; an entry without data adds nothing.
    const auto* chat = static_cast<const ChatData*>(action.Data);
    if (chat == nullptr) return;
    const std::string message = chat->Text != nullptr ? chat->Text : "";
    const char* mode = names_.chatModeToStr != nullptr
                           ? names_.chatModeToStr(static_cast<int32_t>(chat->ChatMode))
                           : nullptr;
    std::string modeText = mode != nullptr ? mode : "";
    // Right-aligned to nine characters: "All" gets six spaces before it; a longer mode stays
    // whole.
    if (modeText.size() < 9) modeText.insert(0, 9 - modeText.size(), ' ');
    // Every player's chat reaches the chat list; Put below adds a cell only for a charted player.
    walk_.chatLines.push_back(ChatTime(action.Time) + " " + Centred(action.PlayerID) + " " +
                              modeText + " > " + message);
    Put(action, kStripChat, ChatTime(action.Time), message);
  }

  void Leave(const ActionRecord& action) {
    walk_.chatLines.push_back(ChatTime(action.Time) + " " + Centred(action.PlayerID) +
                              " left game...");
    Put(action, kStripLeave, ChatTime(action.Time), kLeaveRest);
  }

  void Command(const ActionRecord& action) {
    const auto* command = static_cast<const CommandData*>(action.Data);
    if (command == nullptr) return;
    PlayerTally& tally = walk_.players[action.PlayerID];
    // Counted before the Fields check, so these need no fields and put no cell.
    if (command->ActionID == 0x68) {
      ++tally.minimapSignals;
      return;
    }
    if (command->Fields == nullptr) return;
    if (command->ActionID == 0x10) {
      const auto* fields = static_cast<const AbilityData*>(command->Fields);
      // Read as AbilityData: its event type picks the counted list and the cell code.
      Ability(action, tally, fields->EventType, ObjectId(fields->ItemID));
    } else if (command->ActionID == 0x11) {
      const auto* fields = static_cast<const AbilityPositionData*>(command->Fields);
      if (fields->EventType == VANTREL_EVENT_BUILD) Built(action, tally, fields->ItemID);
    } else if (command->ActionID == 0x12 && buildings_.contains(&action)) {
      Built(action, tally, static_cast<const AbilityTargetData*>(command->Fields)->ItemID);
    }
  }

  // The entries the library filed as buildings. A command on a target object (a Haunted Gold
  // Mine is ordered on its gold mine) holds no event of its own: it is a building when filed so.
  void NoteBuildings() {
    for (int32_t i = 0; info_.Players != nullptr && i < info_.PlayerCount; ++i) {
      // Stored by address: Command finds an entry only if a node points at the same record it
      // walks in info_.Actions.
      for (const EventNode* node = info_.Players[i].Buildings; node != nullptr; node = node->Next)
        buildings_.insert(node->Action);
    }
  }

  void Built(const ActionRecord& action, PlayerTally& tally, const char* itemId) {
    const std::string id = ObjectId(itemId);
    // The tally takes every player's building; PutEvent keeps the cell to charted ones.
    tally.buildings.Add(id);
    PutEvent(action, kStripBuild, id);
  }

  void Ability(const ActionRecord& action, PlayerTally& tally, uint8_t eventType,
               const std::string& id) {
    // Sell, drop and take put cells but enter no counted list; unknown event types do neither.
    switch (eventType) {
      case VANTREL_EVENT_SUMMON_HERO: {
        tally.heroes.Add(id);
        // A hero summoned twice at one moment shows once; both summons are counted.
        std::optional<GameTime>& last = lastHero_[action.PlayerID];
        // The hero is tallied before this check; a player with no row returns here without
        // touching lastHero_.
        if (rowOf_[action.PlayerID] < 0 || (last && SameTime(*last, action.Time))) return;
        last = action.Time;
        PutEvent(action, kStripSummonHero, id);
        return;
      }
      case VANTREL_EVENT_TRAIN_UNIT:
        tally.units.Add(id);
        PutEvent(action, kStripTrainUnit, id);
        return;
      case VANTREL_EVENT_MAKE_UPGRADE:
        tally.upgrades.Add(id);
        PutEvent(action, kStripMakeUpgrade, id);
        return;
      case VANTREL_EVENT_LEARN_SKILL:
        tally.spells.Add(id);
        PutEvent(action, kStripLearnSkill, id);
        return;
      case VANTREL_EVENT_BUY_ITEM:
        tally.items.Add(id);
        PutEvent(action, kStripBuyItem, id);
        return;
      case VANTREL_EVENT_SELL_ITEM:
        PutEvent(action, kStripSellItem, id);
        return;
      case VANTREL_EVENT_DROP_ITEM:
        PutEvent(action, kStripDropItem, id);
        return;
      case VANTREL_EVENT_TAKE_ITEM:
        PutEvent(action, kStripTakeItem, id);
        return;
      default:
        return;
    }
  }

  void PutEvent(const ActionRecord& action, uint8_t code, const std::string& id) {
    // Before the name lookup, so objects met only by uncharted players get no name entry.
    if (rowOf_[action.PlayerID] < 0) return;
    // Looked up once per id; a null name keeps the id as the name.
    if (!walk_.objectNames.contains(id)) {
      const char* name = names_.itemName != nullptr ? names_.itemName(&info_, id.c_str()) : nullptr;
      walk_.objectNames.emplace(id, name != nullptr ? name : id);
    }
    Put(action, code, EventTime(action.Time), id);
  }

  // Puts a cell of a charted player: into the last column when the entry that appended it came
  // at the same moment, else into a new column. A later cell of the same player and moment
  // replaces the earlier one.
  void Put(const ActionRecord& action, uint8_t code, std::string time, std::string rest) {
    const int32_t row = rowOf_[action.PlayerID];
    if (row < 0) return;
    ActionStrip& strip = walk_.strip;
    // A new column only when the moment differs from the column appended last: two players at
    // 5:07.250 share one, while 5:07.300 gets a new column whose seconds are again "7".
    if (!lastColumnTime_ || !SameTime(*lastColumnTime_, action.Time)) {
      strip.columns.emplace_back();
      strip.columns.back().seconds = pendingSeconds_;
      lastColumnTime_ = action.Time;
    }
    StripCell cell{code, std::move(time), std::move(rest)};
    auto& cells = strip.columns.back().cells;
    // One cell per row and column: the last write of a moment wins.
    for (auto& [cellRow, existing] : cells) {
      if (cellRow == row) {
        existing = std::move(cell);
        return;
      }
    }
    cells.emplace_back(row, std::move(cell));
  }

  std::string Centred(uint8_t playerId) const {
    return CentredName(NameOf(vantrel::PlayerOf(info_, playerId)), longest_);
  }

  void CopyTexts() {
    // The first pass counts entries and bytes so the list is sized once: texts "ab" and "c" give 2
    // entries and 5 bytes.
    size_t count = 0;
    size_t bytes = 0;
    for (const TextNode* node = info_.Texts; node != nullptr; node = node->Next) {
      ++count;
      bytes += (node->Text != nullptr ? std::strlen(node->Text) : 0) + 1;
    }
    walk_.actionTexts.reserve(count, bytes);
    // A player without a name gets the shown name in the texts of their entries: each text is
    // paired with the next entry the library makes a text of when it begins with that entry's
    // time; once they do not pair, the rest are copied as they are.
    bool nameless = false;
    for (int32_t i = 0; info_.Players != nullptr && i < info_.PlayerCount; ++i)
      nameless = nameless || IsNameless(info_.Players[i]);
    // The entries are walked only when some player is nameless; otherwise every text is copied
    // unchanged.
    const ActionRecord* entry = nameless ? info_.Actions : nullptr;
    for (const TextNode* node = info_.Texts; node != nullptr; node = node->Next) {
      const std::string_view text = node->Text != nullptr ? node->Text : "";
      // Entries the library makes no text of cannot pair with a text.
      while (entry != nullptr && !HasMadeText(*entry))
        entry = entry->Next;
      // Once a text does not begin with its entry's time, pairing stops for good: entry stays null
      // for the rest.
      if (entry == nullptr || !BeginsWithTime(text, entry->Time)) {
        entry = nullptr;
        walk_.actionTexts.push_back(text);
        continue;
      }
      const PlayerRecord* player = vantrel::PlayerOf(info_, entry->PlayerID);
      entry = entry->Next;
      if (player != nullptr && IsNameless(*player)) {
        walk_.actionTexts.push_back(WithShownName(text, *player));
      } else {
        walk_.actionTexts.push_back(text);
      }
    }
  }

  void MinimapLines() {
    for (int32_t i = 0; info_.Slots != nullptr && i < info_.SlotRecordCount; ++i) {
      const SlotRecord& slot = info_.Slots[i];
      // Only slots with status 2 that are human and have a player record get a line.
      if (slot.SlotStatus != 2 || !slot.IsHuman) continue;
      const PlayerRecord* player = vantrel::PlayerOf(info_, slot.PlayerID);
      if (player == nullptr) continue;
      walk_.minimapLines.push_back(ShownPlayerName(*player) + ": " +
                                   std::to_string(walk_.players[slot.PlayerID].minimapSignals));
    }
  }

  const GeneralInfo& info_;
  const ActionWalkNames& names_;
  ActionWalk& walk_;
  int32_t longest_ = 0;
  // Row of each player id in the strip, -1 when not charted; every cell checks it.
  std::array<int32_t, 256> rowOf_ = [] {
    std::array<int32_t, 256> rows;
    rows.fill(-1);
    return rows;
  }();
  std::array<std::optional<GameTime>, 256> lastHero_;
  std::unordered_set<const ActionRecord*> buildings_;
  std::optional<int32_t> lastMinutes_;
  std::optional<GameTime> lastColumnTime_;
  std::string pendingSeconds_;
};

}  // namespace

// A linear search keeps the first-come order: adding "a", "b", "a" gives a with 2, then b with 1.
void CountedList::Add(std::string_view id) {
  for (CountedObject& item : items_) {
    if (item.id == id) {
      ++item.count;
      return;
    }
  }
  items_.push_back({std::string(id), 1});
}

int32_t CountedList::CountOf(std::string_view id) const {
  for (const CountedObject& item : items_) {
    if (item.id == id) return item.count;
  }
  return 0;
}

const StripCell* StripColumn::CellAt(int32_t playerRow) const {
  for (const auto& [row, cell] : cells) {
    if (row == playerRow) return &cell;
  }
  return nullptr;
}

const StripCell* ActionStrip::Cell(int32_t playerRow, int32_t column) const {
  if (column < 0 || static_cast<size_t>(column) >= columns.size()) return nullptr;
  return columns[static_cast<size_t>(column)].CellAt(playerRow);
}

std::string ActionStrip::CellText(int32_t playerRow, int32_t column) const {
  const StripCell* cell = Cell(playerRow, column);
  // The row must also name a player, since the text includes the name.
  if (cell == nullptr || playerRow < 0 || static_cast<size_t>(playerRow) >= names.size()) {
    return "";
  }
  std::string code = std::to_string(cell->code);
  // Three digits: 9 gives "009", 13 gives "013".
  code.insert(0, 3 - std::min<size_t>(code.size(), 3), '0');
  return code + "#" + cell->time + "#" + names[static_cast<size_t>(playerRow)] + "#" + cell->rest;
}

std::string ChatTime(const GameTime& time) {
  return "[" + TwoDigits(time.Hours) + ":" + TwoDigits(time.Minutes) + ":" +
         TwoDigits(time.Seconds) + "]";
}

std::string EventTime(const GameTime& time) {
  // Milliseconds are padded to two digits only: 5 gives "05", 250 stays "250".
  return "[" + TwoDigits(time.Hours) + ":" + TwoDigits(time.Minutes) + ":" +
         TwoDigits(time.Seconds) + ":" + TwoDigits(time.Milliseconds) + "]";
}

int StripPicture(uint8_t code) {
  switch (code) {
    case kStripTrainUnit:
      return 14;
    case kStripMakeUpgrade:
      return 15;
    case kStripSummonHero:
      return 10;
    case kStripLearnSkill:
      return 12;
    case kStripBuyItem:
    case kStripSellItem:
    case kStripDropItem:
    case kStripTakeItem:
      return 11;
    case kStripBuild:
      return 8;
    case kStripChat:
      return 9;
    case kStripLeave:
      return 5;
    default:
      return 13;
  }
}

std::string_view StripCodeName(uint8_t code) {
  switch (code) {
    case kStripTrainUnit:
      return "Train Unit";
    case kStripMakeUpgrade:
      return "Make Upgrade";
    case kStripSummonHero:
      return "Summon Hero";
    case kStripLearnSkill:
      return "Learn Skill";
    case kStripBuyItem:
      return "Buy Item";
    case kStripSellItem:
      return "Sell Item";
    case kStripDropItem:
      return "Drop Item";
    case kStripTakeItem:
      return "Take Item";
    case kStripBuild:
      return "Build";
    case kStripChat:
      return "Chat Message";
    case kStripLeave:
      return "Player Left Game";
    default:
      return "";
  }
}

namespace {

std::string Hint(const StripSelection& selection) {
  return Escaped(selection.type) + "<br>" + Escaped(selection.time) + "<br>" +
         Escaped(selection.player) + "<br>" + Escaped(selection.text);
}

}  // namespace

StripSelection EmptyStripSelection() {
  // Braced in the struct's order: type, player, time, then an empty text and a hint that is filled
  // after.
  StripSelection selection{TrText("ActionStrip", "Тип действия: "),
                           TrText("ActionStrip", "Игрок: "), TrText("ActionStrip", "Время: "), "",
                           ""};
  selection.hint = Hint(selection);
  return selection;
}

StripSelection ActionWalk::Select(int32_t playerRow, int32_t column) const {
  StripSelection selection = EmptyStripSelection();
  const StripCell* cell = strip.Cell(playerRow, column);
  if (cell != nullptr && static_cast<size_t>(playerRow) < strip.names.size()) {
    selection.type += StripCodeName(cell->code);
    selection.time += cell->time;
    selection.player += strip.names[static_cast<size_t>(playerRow)];
    // Chat and leave codes show their rest as is; codes up to Build look the id up in objectNames,
    // keeping the id when absent.
    if (cell->code > kStripBuild) {
      selection.text = cell->rest;
    } else {
      const auto name = objectNames.find(cell->rest);
      selection.text = name != objectNames.end() ? name->second : cell->rest;
    }
  }
  selection.hint = Hint(selection);
  return selection;
}

ActionWalk WalkActions(const GeneralInfo& info, const ActionWalkNames& names) {
  ActionWalk walk;
  Walker(info, names, walk).Run();
  return walk;
}

int32_t CharacterCount(std::string_view text) {
  int32_t count = 0;
  for (const char c : text) {
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx): "Ä" is two bytes, one
    // character.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

std::string CentredName(std::string_view name, int32_t longest) {
  // For "Bo" and longest 5, d is 3: one space before, two after, "[ Bo  ]".
  const int32_t d = std::max(0, longest - CharacterCount(name));
  const int32_t before = d / 2;
  std::string centred = "[";
  centred.append(static_cast<size_t>(before), ' ');
  centred += name;
  centred.append(static_cast<size_t>(d - before), ' ');
  centred += "]";
  return centred;
}
