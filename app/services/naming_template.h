#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "calendar.h"
#include "replay_context.h"

// Naming templates: a text with tokens in braces, such as "[{Date}]{Players}_{Map}[{Version}]",
// expanded against the replay a context holds. The same expansion names replays (rename, mass
// rename, autosave), heads exported action lists and fills text reports.
//
// The input is scanned once: "{" starts a token (dropping what an unfinished one collected), "}"
// appends the value of the token collected last, everything else is copied (or collected inside
// a token). So an unclosed "{" swallows the rest of the input, and a "}" without a "{" appends
// the last token's value again ("{}" at the start). A token without a meaning stays as it is,
// braces included. An unclosed "{" is an error of the template (TemplateIsClosed), which every
// rename tells before it renames anything.
//
// In a file name the values that the program formats, the date (the system's short date holds
// '/' in many languages) and the game's duration ("0:25:13"), have every character that no
// name may hold replaced by '-' (NameSafeText). No other value is changed: a name whose value
// holds such a character (a player's, a map's) is refused when the file is renamed
// (file_names.h). Texts (reports) keep every value as it is.

// The suffix that file-name mode puts after the template before expanding it.
inline constexpr char kReplayFileSuffix[] = ".w3g";
// The token of a line break "\r\n".
inline constexpr char kLineBreakToken[] = "#BR#";
inline constexpr char kLineBreak[] = "\r\n";

// The expansion of `nameTemplate` + ".w3g" against `context`: the name of a replay file. Dates
// come from `calendar`.
std::string FileNameFromTemplate(const TQuorvel_Is_Here& context, const std::string& nameTemplate,
                                 const Calendar& calendar = Calendar::Program());
// The expansion of `text` alone.
std::string TextFromTemplate(const TQuorvel_Is_Here& context, const std::string& text,
                             const Calendar& calendar = Calendar::Program());

// Whether every "{" of `text` is closed by a "}" before the next "{" or the end: "x{Map" and
// "{Map{Date}" are not.
bool TemplateIsClosed(const std::string& text);

// Where an expansion goes.
enum class TemplateUse {
  Text,      // a text: values as they are
  FileName,  // a file name: the date and the duration made fit for a name
};

// The value of one token (the text between the braces): Version, #BR#, FileName, Map, GameName,
// Type, Creater, TimeOfGame, NumOfPlayer, Date, Day, Month, Year, YearShort, Players; any other
// token gives itself in braces. The tokens read from the result (Map, GameName, Creater,
// NumOfPlayer) are empty while the context holds none.
std::string TokenValue(const TQuorvel_Is_Here& context, const std::string& token,
                       const Calendar& calendar = Calendar::Program(),
                       TemplateUse use = TemplateUse::Text);

// The players of every team but the observers', team by team in ascending order: the stored
// entries of a team joined by the configured Quorvel_TagPlayersTeamR, the teams by
// Quorvel_TagPlayersVersus ("A (Orc) && B (Hum)-vs-C (Und) && D (Elf)").
std::string PlayersText(const TQuorvel_Is_Here& context);

// The observers' team of the replay the context opened last: 12 up to 1.28, 24 from 1.29 on.
// The teams of players are the ones below it.
uint8_t ObserverTeamOf(const TQuorvel_Is_Here& context);

// The name of a map from its path as the replay stores it: what follows the last '\' or '/',
// without the last four characters (the extension). "Maps/FrozenThrone/(6)StranglethornVale.w3x"
// gives "(6)StranglethornVale".
std::string MapTitle(const std::string& mapPath);

// One item of the menu that inserts tokens into a template field: its caption (in Russian,
// translated where it is shown in the context "NamingTemplate") and the token it appends (braces
// included) to the end of the field.
struct TokenMenuItem {
  const char* caption;
  const char* token;
};
// The 14 items in menu order ("Список игроков" {Players} first). #BR# has none.
std::span<const TokenMenuItem> TokenMenuItems();
