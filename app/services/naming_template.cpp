/*
 * Expands naming templates character by character, turning each braced token into a value through
 * TokenValue, which reads the context's own texts, the held parse result, the calendar and the
 * configured separators. FileNameFromTemplate and TextFromTemplate differ only in the suffix added
 * and the TemplateUse passed down, which decides whether the date and duration go through
 * NameSafeText. Expand accepts any input, so an unclosed brace has to be caught beforehand with
 * TemplateIsClosed. PlayersText relies on ObserverTeamOf to know how many teams hold players.
 */
#include "naming_template.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "file_names.h"
#include "gamedata/replay_format.h"
#include "translation.h"

namespace {

// The separators of the players text when a context has no configuration.
constexpr char kDefaultPlayerSeparator[] = " && ";
constexpr char kDefaultTeamSeparator[] = "-vs-";

// The array order is the menu order shown to the user.
constexpr std::array<TokenMenuItem, 14> kTokenMenu = {{
    {QT_TRANSLATE_NOOP("NamingTemplate", "Список игроков"), "{Players}"},
    {QT_TRANSLATE_NOOP("NamingTemplate", "Версия игры"), "{Version}"},
    {QT_TRANSLATE_NOOP("NamingTemplate", "Имя файла"), "{FileName}"},
    {QT_TRANSLATE_NOOP("NamingTemplate", "Имя карты"), "{Map}"},
    {QT_TRANSLATE_NOOP("NamingTemplate", "Название игры"), "{GameName}"},
    {QT_TRANSLATE_NOOP("NamingTemplate", "Тип игры"), "{Type}"},
    {QT_TRANSLATE_NOOP("NamingTemplate", "Создатель карты"), "{Creater}"},
    {QT_TRANSLATE_NOOP("NamingTemplate", "Продолжительность игры"), "{TimeOfGame}"},
    {QT_TRANSLATE_NOOP("NamingTemplate", "Число игроков"), "{NumOfPlayer}"},
    {QT_TRANSLATE_NOOP("NamingTemplate", "Дата"), "{Date}"},
    {QT_TRANSLATE_NOOP("NamingTemplate", "Дата:День"), "{Day}"},
    {QT_TRANSLATE_NOOP("NamingTemplate", "Дата:Месяц"), "{Month}"},
    {QT_TRANSLATE_NOOP("NamingTemplate", "Дата:Год"), "{Year}"},
    {QT_TRANSLATE_NOOP("NamingTemplate", "Дата:Год (две цифры)"), "{YearShort}"},
}};

std::string Expand(const TQuorvel_Is_Here& context, const std::string& input,
                   const Calendar& calendar, TemplateUse use) {
  std::string output;
  std::string token;
  bool inside = false;
  for (const char c : input) {
    if (c == '{') {
      inside = true;
      token.clear();
    } else if (c == '}') {
      inside = false;
      // The token is not cleared here, so a later stray "}" appends its value again.
      output += TokenValue(context, token, calendar, use);
    } else if (inside) {
      token += c;
    } else {
      output += c;
    }
  }
  return output;
}

// A text of the held result; empty without one, or once a later parse replaced it.
std::string ResultText(const TQuorvel_Is_Here& context, char* GeneralInfo::*field) {
  // A parse that replaced the held result makes every result text empty, even though Info still
  // points at a record.
  if (!HoldsCurrentResult(context) || context.Info == nullptr) return {};
  const char* text = context.Info->*field;
  // A field the parse left null reads as empty.
  return text != nullptr ? text : "";
}

std::string TwoDigits(int value) {
  char text[16];
  // "%02d" pads 7 to "07"; values of 100 or more keep all their digits, and the buffer holds any
  // int.
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

}  // namespace

std::string FileNameFromTemplate(const TQuorvel_Is_Here& context, const std::string& nameTemplate,
                                 const Calendar& calendar) {
  // The suffix is added before expanding, so an unclosed "{" swallows it as well: "x{Map" gives
  // just "x".
  return Expand(context, nameTemplate + kReplayFileSuffix, calendar, TemplateUse::FileName);
}

std::string TextFromTemplate(const TQuorvel_Is_Here& context, const std::string& text,
                             const Calendar& calendar) {
  return Expand(context, text, calendar, TemplateUse::Text);
}

bool TemplateIsClosed(const std::string& text) {
  bool inside = false;
  for (const char c : text) {
    if (c == '{') {
      // A second "{" before any "}" fails at once; a "}" with no open "{" only resets the flag, so
      // "a}b" counts as closed.
      if (inside) return false;
      inside = true;
    } else if (c == '}') {
      inside = false;
    }
  }
  return !inside;
}

std::string TokenValue(const TQuorvel_Is_Here& context, const std::string& token,
                       const Calendar& calendar, TemplateUse use) {
  // Only TimeOfGame and Date pass through this; every other value keeps characters a file name may
  // not hold.
  const auto formatted = [use](std::string value) {
    return use == TemplateUse::FileName ? NameSafeText(value) : value;
  };
  // Version, FileName and Type come straight from the context's own texts, so they stay filled
  // even without a held result.
  if (token == "Version") return context.VersionText;
  if (token == kLineBreakToken) return kLineBreak;
  if (token == "FileName") return context.ReplayPath;
  if (token == "Map") return MapTitle(ResultText(context, &GeneralInfo::MapName));
  if (token == "GameName") return ResultText(context, &GeneralInfo::GameName);
  if (token == "Type") return context.GameTypeText;
  if (token == "Creater") return ResultText(context, &GeneralInfo::GameCreatorName);
  if (token == "TimeOfGame") return formatted(context.DurationText);
  if (token == "NumOfPlayer") {
    // The player count is guarded by IsParsed, not by HoldsCurrentResult as the other result
    // tokens are.
    if (!context.IsParsed || context.Info == nullptr) return {};
    return std::to_string(context.Info->PlayerCount);
  }
  if (token == "Date") return formatted(calendar.ShortDate(calendar.Today()));
  if (token == "Day" || token == "Month" || token == "Year" || token == "YearShort") {
    const CalendarDate today = calendar.Today();
    if (token == "Day") return TwoDigits(today.day);
    if (token == "Month") return TwoDigits(today.month);
    const std::string year = std::to_string(today.year);
    if (token == "Year") return year;
    // The first two digits are dropped, so a four-digit year keeps its last two and a year of two
    // digits or fewer gives an empty text.
    return year.size() > 2 ? year.substr(2) : std::string();
  }
  if (token == "Players") return PlayersText(context);
  // An unknown token is returned unchanged with its braces, so a misspelt token stays visible in
  // the result.
  return "{" + token + "}";
}

uint8_t ObserverTeamOf(const TQuorvel_Is_Here& context) {
  // The record of the last open stays with the context after a release; its header values are
  // the context's own.
  if (context.Info == nullptr) return vantrel::kClassicObserverTeam;
  return vantrel::ObserverTeam(context.Info->GameVersion, context.Info->BuildNumber);
}

std::string PlayersText(const TQuorvel_Is_Here& context) {
  const QUORVEL_PROPERTY* property = context.Property.get();
  const std::string& playerSeparator =
      property != nullptr ? property->Quorvel_TagPlayersTeamR : kDefaultPlayerSeparator;
  const std::string& teamSeparator =
      property != nullptr ? property->Quorvel_TagPlayersVersus : kDefaultTeamSeparator;
  // Every team below the observers' team holds players; the count is capped at the number of
  // stored team slots.
  const int teams = std::min<int>(ObserverTeamOf(context), kTeamSlots);
  std::string text;
  for (int team = 0; team < teams; ++team) {
    // Each team's count is capped at the stored entries, and empty teams are skipped, so no
    // separator is written twice.
    const int32_t count = std::min<int32_t>(context.TeamCount[team], kTeamEntries);
    if (count <= 0) continue;
    if (!text.empty()) text += teamSeparator;
    for (int32_t entry = 0; entry < count; ++entry) {
      if (entry > 0) text += playerSeparator;
      text += context.TeamPlayers[team][static_cast<size_t>(entry)];
    }
  }
  return text;
}

std::string MapTitle(const std::string& mapPath) {
  constexpr size_t kExtensionLength = 4;
  // A path of four characters or fewer has nothing left once the extension is dropped, so it gives
  // an empty title.
  if (mapPath.size() <= kExtensionLength) return {};
  const std::string withoutExtension = mapPath.substr(0, mapPath.size() - kExtensionLength);
  // Both '\' and '/' count as separators, so paths written either way give the same title.
  const size_t separator = withoutExtension.find_last_of("\\/");
  return separator == std::string::npos ? withoutExtension : withoutExtension.substr(separator + 1);
}

std::span<const TokenMenuItem> TokenMenuItems() {
  return kTokenMenu;
}
