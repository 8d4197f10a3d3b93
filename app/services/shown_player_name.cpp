/*
 * Gives players without a name a shown name and patches library entry texts to use it.
 * WithShownName replaces the blank 15-column name field after the time with ShownPlayerName,
 * padded to width.
 */
#include "shown_player_name.h"

#include <QCoreApplication>

#include "action_walk.h"

namespace {

// The library writes a name in 15 columns, blanks after it.
constexpr size_t kNameColumns = 15;

}  // namespace

bool IsNameless(const PlayerRecord& player) {
  return player.PlayerName == nullptr || player.PlayerName[0] == '\0';
}

std::string ShownPlayerName(const PlayerRecord& player) {
  if (!IsNameless(player)) return player.PlayerName;
  return QCoreApplication::translate("Players", "Игрок %1").arg(player.PlayerID).toStdString();
}

std::string WithShownName(std::string_view text, const PlayerRecord& player) {
  const size_t timeEnd = text.find(' ');
  // Only a nameless player's text is changed, and only when the 16 characters after the first
  // space are all blanks; any other text comes back unchanged.
  if (!IsNameless(player) || timeEnd == std::string_view::npos ||
      text.size() < timeEnd + 1 + kNameColumns + 1 ||
      text.substr(timeEnd + 1, kNameColumns + 1).find_first_not_of(' ') != std::string_view::npos) {
    return std::string(text);
  }
  // The name column and the blank after it.
  std::string name = ShownPlayerName(player);
  // Padding counts characters, not bytes, so multibyte names line up. A name longer than 15
  // characters is not cut and pushes the rest of the text right.
  const size_t characters = static_cast<size_t>(CharacterCount(name));
  if (characters < kNameColumns) name.append(kNameColumns - characters, ' ');
  std::string shown(text.substr(0, timeEnd + 1));
  shown += name;
  shown += text.substr(timeEnd + 1 + kNameColumns);
  return shown;
}
