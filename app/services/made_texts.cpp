/*
 * Decides which action entries get a text of their own and whether a text opens with an entry's
 * game time, so that parse texts can be matched to entries in order.
 */
#include "made_texts.h"

bool HasMadeText(const ActionRecord& action) {
  // An entry without data never has a text, whatever its kind.
  if (action.Data == nullptr) return false;
  switch (action.Kind) {
    case VANTREL_KIND_LEAVE:
    case VANTREL_KIND_CHAT:
      return true;
    case VANTREL_KIND_COMMAND:
      // These five command ids give no text; every other command does.
      switch (static_cast<const CommandData*>(action.Data)->ActionID) {
        case 0x06:
        case 0x07:
        case 0x69:
        case 0x6A:
        case 0x75:
          return false;
        default:
          return true;
      }
    default:
      return false;
  }
}

bool BeginsWithTime(std::string_view text, const GameTime& time) {
  // A time with a field out of range can never be written, so it never matches.
  if (time.Hours < 0 || time.Minutes < 0 || time.Minutes > 59 || time.Seconds < 0 ||
      time.Seconds > 59 || time.Milliseconds < 0 || time.Milliseconds > 999) {
    return false;
  }
  size_t at = 0;
  int64_t hours = 0;
  // The hours are read with no leading limit but at most 11 digits, kept in 64 bits so they cannot
  // overflow; "0:05:07.250 " gives at 1 and hours 0, leaving exactly the 11 characters ":05:07.250
  // ".
  while (at < text.size() && at < 11 && text[at] >= '0' && text[at] <= '9')
    hours = hours * 10 + (text[at++] - '0');
  if (at == 0 || hours != time.Hours || text.size() < at + 11) return false;
  const auto number = [&](size_t from, size_t digits) {
    int32_t value = 0;
    for (size_t i = from; i < from + digits; ++i) {
      // A non-digit yields -1, which no checked field can equal, since negative fields were
      // refused above.
      if (text[i] < '0' || text[i] > '9') return -1;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  return text[at] == ':' && number(at + 1, 2) == time.Minutes && text[at + 3] == ':' &&
         number(at + 4, 2) == time.Seconds && text[at + 6] == '.' &&
         number(at + 7, 3) == time.Milliseconds && text[at + 10] == ' ';
}
