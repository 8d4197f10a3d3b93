/*
 * Turns one action record into a line of text: the game time, the player's name padded to a fixed
 * column, the record's counted value, then a text chosen by the entry's kind. EntryTextMaker keeps
 * the last formatted time and each player's name column, so entries that share a time or a player
 * reuse that work. Command entries are described by their ActionFacts, either as a template whose
 * `{index:form}` placeholders are filled field by field, or through a text function.
 * FormatEntryText builds a new maker for each call, so its caches start empty every time.
 */
#include "entry_texts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "action_table.h"
#include "game_time.h"
#include "item_names.h"
#include "replay_parser.h"
#include "text_buffer.h"
#include "value_names.h"

namespace vantrel {
namespace {

// The name of the player in slot number `slotIndex`.
const char* SlotPlayerName(const GeneralInfo* info, uint8_t slotIndex) {
  // A missing info, a missing slot table or an index past the slot count all give the fallback
  // name instead of reading out of range.
  if (info == nullptr || info->Slots == nullptr || slotIndex >= info->SlotRecordCount)
    return "Unknown player";
  return PlayerName(info, info->Slots[slotIndex].PlayerID);
}

// One field of a text template in the form the template asks for.
void WriteField(const FieldLayout& field, const void* record, std::string_view form,
                const GeneralInfo* info, CLog* log, TextBuffer& out) {
  // The integer field types are widened to 32 bits so that they share the form handling below; the
  // float, id, text and clock types write their own text and return early.
  uint32_t value = 0;
  switch (field.type) {
    case FieldType::kU8:
    case FieldType::kFlags8:
    case FieldType::kEvent:
      value = FieldAt<uint8_t>(record, field);
      break;
    case FieldType::kU16:
    case FieldType::kUnits:
      value = FieldAt<uint16_t>(record, field);
      break;
    case FieldType::kU32:
      value = FieldAt<uint32_t>(record, field);
      break;
    case FieldType::kF32:
      out.Fixed2(FieldAt<float>(record, field));
      return;
    case FieldType::kId: {
      char scratch[5];
      out.Text(StoredIdName(info, &FieldAt<char>(record, field), log, scratch));
      return;
    }
    case FieldType::kText: {
      const char* text = FieldAt<char*>(record, field);
      out.Text(text != nullptr ? text : "");
      return;
    }
    case FieldType::kPauseClock: {
      char time[48];
      FormatGameTime(FieldAt<GameTime>(record, field), time, sizeof time);
      out.Text(time);
      return;
    }
    default:
      return;  // lists and skipped bytes are not shown
  }
  // An empty or unknown form prints the value in decimal; with form "+1" a stored 0x0A prints 11.
  if (form == "X") {
    out.Hex(value);
  } else if (form == "x") {
    out.Hex(value, false);
  } else if (form == "+1") {
    out.Int(static_cast<int32_t>(value + 1));
  } else if (form == "c") {
    out.Text(CodedValueName(field.coding, value, log));
  } else if (form == "slot") {
    out.Text(SlotPlayerName(info, static_cast<uint8_t>(value)));
  } else {
    out.Int(static_cast<int32_t>(value));
  }
}

// The text template of an action filled with the fields of its record.
void WriteTemplate(const ActionFacts& facts, const void* record, const GeneralInfo* info, CLog* log,
                   TextBuffer& out) {
  std::string_view rest = facts.text;
  // In "Move {0} to {2:X}", the placeholder "2:X" gives index 2 and form "X". An index at or past
  // fieldCount writes nothing, but the placeholder is still removed from the text.
  for (size_t open = rest.find('{'); open != std::string_view::npos; open = rest.find('{')) {
    const size_t close = rest.find('}', open);
    if (close == std::string_view::npos) break;  // an unclosed brace is text
    out.Add(rest.substr(0, open));
    std::string_view placeholder = rest.substr(open + 1, close - open - 1);
    rest.remove_prefix(close + 1);
    const size_t colon = placeholder.find(':');
    const std::string_view form =
        colon == std::string_view::npos ? std::string_view() : placeholder.substr(colon + 1);
    size_t index = 0;
    for (const char digit : placeholder.substr(0, colon))
      index = index * 10 + static_cast<size_t>(digit - '0');
    if (index < facts.fieldCount) WriteField(facts.fields[index], record, form, info, log, out);
  }
  // After an unclosed brace, the brace and everything after it are written as they stand.
  out.Add(rest);
}

// The command part of a command entry's text; false for commands without one.
bool CommandText(const CommandData& command, const GeneralInfo* info, CLog* log, TextBuffer& out) {
  const ActionFacts* facts = FactsOfCommand(command.ActionID);
  // A command whose facts declare a record (recordSize > 0) but has no fields gets no text, so the
  // template never reads through a null record.
  if (facts == nullptr || (facts->recordSize > 0 && command.Fields == nullptr)) return false;
  if (facts->text != nullptr) {
    WriteTemplate(*facts, command.Fields, info, log, out);
    return true;
  }
  if (facts->textFunction == nullptr) return false;
  facts->textFunction(command.Fields, info, log, out);
  return true;
}

}  // namespace

EntryTextMaker::EntryTextMaker(const GeneralInfo* info, CLog* log) : info_(info), log_(log) {}

const EntryTextMaker::NameColumn& EntryTextMaker::PlayerColumn(uint8_t playerID) {
  NameColumn& column = columns_[playerID];
  if (!columnMade_[playerID]) {
    column.name = PlayerName(info_, playerID);
    column.length = std::strlen(column.name);
    // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx). For example, "Ærik" is 5
    // bytes but 4 characters, so blanks are kNameColumns minus 4.
    size_t characters = 0;
    for (size_t i = 0; i < column.length; ++i)
      characters += (static_cast<unsigned char>(column.name[i]) & 0xC0) != 0x80 ? 1 : 0;
    column.blanks = characters < kNameColumns ? kNameColumns - characters : 0;
    // The common name of at most 15 one-byte characters is kept padded.
    column.padded = column.length + column.blanks == kNameColumns;
    if (column.padded) {
      std::memset(column.text, ' ', sizeof column.text);
      std::memcpy(column.text, column.name, column.length);
    }
    columnMade_[playerID] = true;
  }
  return column;
}

EntryText EntryTextMaker::Make(const ActionRecord& entry, char* buffer, size_t size) {
  EntryText result;
  if (entry.Data == nullptr || size == 0) return result;
  // GameTime is compared byte by byte, so the time text is formatted again only when the time
  // changes.
  if (!timeMade_ || std::memcmp(&entry.Time, &time_, sizeof time_) != 0) {
    timeLength_ = FormatGameTime(entry.Time, timeText_, sizeof timeText_);
    time_ = entry.Time;
    timeMade_ = true;
  }
  const NameColumn& column = PlayerColumn(entry.PlayerID);
  TextBuffer out(buffer, size);
  // Time texts short enough for Short take that path; longer ones are added as a string view.
  if (timeLength_ <= TextBuffer::kShort) {
    out.Short(timeText_, timeLength_);
  } else {
    out.Add(std::string_view(timeText_, timeLength_));
  }
  out.Add(" ");
  if (column.padded) {
    out.Short(column.text, kNameColumns);
  } else {
    out.Add(std::string_view(column.name, column.length)).Blanks(column.blanks);
  }
  out.Add(" ").Int(entry.Counted).Add(" ");
  const GeneralInfo* info = info_;
  switch (entry.Kind) {
    case VANTREL_KIND_LEAVE: {
      const auto* leave = static_cast<const LeaveData*>(entry.Data);
      out.Add("Leave game (").Text(LeaveTypeName(static_cast<int32_t>(leave->Reason)));
      out.Add("), Result=").Int(static_cast<int32_t>(leave->Result));
      out.Add(", Unknown=").Int(static_cast<int32_t>(leave->Unknown));
      break;
    }
    case VANTREL_KIND_CHAT: {
      const auto* chat = static_cast<const ChatData*>(entry.Data);
      out.Add("Chat (").Text(ChatModeName(static_cast<int32_t>(chat->ChatMode))).Add("): '");
      out.Text(chat->Text != nullptr ? chat->Text : "").Add("'.");
      break;
    }
    case VANTREL_KIND_COMMAND: {
      const auto* command = static_cast<const CommandData*>(entry.Data);
      if (!CommandText(*command, info, log_, out)) {
        // No text: what is left in the output says so, without the common start.
        TextBuffer none(buffer, size);
        // This buffer starts again at the start of `buffer`, so it overwrites the time and name
        // already written. `made` stays false, but `length` gives the size of this message.
        none.Add("No translation for command with ID: 0x").Hex(command->ActionID);
        result.length = none.length();
        return result;
      }
      break;
    }
    // Kinds other than leave, chat and command leave the result with `made` false and length 0.
    default:
      return result;
  }
  result.made = true;
  result.length = out.length();
  return result;
}

EntryText FormatEntryText(const ActionRecord& entry, const GeneralInfo* info, CLog* log,
                          char* buffer, size_t size) {
  return EntryTextMaker(info, log).Make(entry, buffer, size);
}

}  // namespace vantrel
