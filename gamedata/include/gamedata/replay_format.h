#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct GeneralInfo;
struct PlayerRecord;

namespace vantrel {

// What the version of a replay says about its layout.
//
// The version field counts patches as 14 to 31 for 1.14 to 1.31 (some 1.30 replays say 30), and
// from 1.30 on as 10000 + 100 * (major - 1) + minor: 10030 is 1.30, 10032 is 1.32, 10100 is 2.0.
// A field outside both ranges (a bot-written replay) says nothing; the build number decides
// then.
struct ReplayFormat {
  // Classic replays (1.14 to 1.26, and unreadable versions of classic builds) are read exactly as
  // the game of those versions writes them; an unknown id ends the walk.
  bool classic = true;
  // From 1.32 (build 6089): block headers of 12 bytes (u32 sizes), the game start record carries
  // records of its own (ids 0x39, and 0x38 from 2.0.2) between the players and the slot table,
  // and a second text follows the game name.
  bool reforged = false;
  int major = 1;
  int minor = 0;  // 0 with major 1 when the version field is unreadable
  // From 2.0.2 the game start record carries its player records under the id 0x38 (0x39
  // before), and the action ids above 0x77 are written one lower than in earlier versions. The
  // build number does not tell: the game start record does (set when it is read).
  bool shiftedActions = false;
  // From 1.29 a game has 24 player slots: teams 0 to 23 belong to players and the observers (and
  // referees) sit in team 24; up to 1.28 there are 12 slots and the observers' team is 12. An
  // unreadable version field: from build 6060, the build of 1.29.
  bool widePlayers = false;
};

// The build from which the layout of 1.32 is written.
constexpr uint16_t kFirstReforgedBuild = 6089;

// The first build of 1.29, the first version with 24 player slots.
constexpr uint16_t kFirstWidePlayersBuild = 6060;

ReplayFormat FormatOf(uint32_t gameVersion, uint16_t buildNumber);

// The observers' team: 12 up to 1.28, 24 from 1.29 on (where team 12 is a team of players).
constexpr uint8_t kClassicObserverTeam = 12;
constexpr uint8_t kWideObserverTeam = 24;
uint8_t ObserverTeam(const ReplayFormat& format);
uint8_t ObserverTeam(uint32_t gameVersion, uint16_t buildNumber);
// The same for a version as VersionText writes it ("1.28", "1.32", "2.0"); 12 for "?".
uint8_t ObserverTeamOfVersionText(std::string_view versionText);

// The number of player slots, and so the highest player id of a player: 12 up to 1.28, 24 from
// 1.29 on.
int PlayerSlotCount(const ReplayFormat& format);

// The first player record of `id`, or null.
const PlayerRecord* PlayerOf(const GeneralInfo& info, uint8_t id);

// "1.26", "1.30", "1.32", "2.0"; "?" for an unreadable version field.
std::string VersionText(uint32_t gameVersion);

}  // namespace vantrel
