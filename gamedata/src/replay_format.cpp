/*
 * Derives replay layout flags from a game version field and a build number, and maps versions to
 * an observer team, a player slot count and display text. FormatOf does the core work: a readable
 * version field is decoded into major and minor, and otherwise only the build number decides.
 */
#include "gamedata/replay_format.h"

#include <cstdio>

#include "vantrel.h"

namespace vantrel {
namespace {

constexpr uint32_t kNumberedFrom = 10000;  // 1.30 and later: 10000 + 100 * (major - 1) + minor
constexpr uint32_t kNumberedUpTo = 19999;
constexpr uint32_t kLastPlainPatch = 99;  // 1.14 ... 1.31 written as 14 ... 31

bool Readable(uint32_t gameVersion) {
  return gameVersion <= kLastPlainPatch ||
         (gameVersion >= kNumberedFrom && gameVersion <= kNumberedUpTo);
}

}  // namespace

// For example, 10032 gives major 1 and minor 32: reforged and wide, not classic.
ReplayFormat FormatOf(uint32_t gameVersion, uint16_t buildNumber) {
  ReplayFormat format;
  if (!Readable(gameVersion)) {
    // Only the build tells: from build 6089 the layout of 1.32.
    format.reforged = buildNumber >= kFirstReforgedBuild;
    // Builds above 6059 but below kFirstReforgedBuild count as neither classic nor reforged.
    format.classic = !format.reforged && buildNumber <= 6059;
    format.widePlayers = buildNumber >= kFirstWidePlayersBuild;
    return format;
  }
  if (gameVersion >= kNumberedFrom) {
    format.major = 1 + static_cast<int>((gameVersion - kNumberedFrom) / 100);
    format.minor = static_cast<int>((gameVersion - kNumberedFrom) % 100);
  } else {
    format.minor = static_cast<int>(gameVersion);
  }
  format.classic = format.major == 1 && format.minor <= 26;
  format.reforged = format.major > 1 || format.minor >= 32;
  format.widePlayers = format.major > 1 || format.minor >= 29;
  return format;
}

uint8_t ObserverTeam(const ReplayFormat& format) {
  return format.widePlayers ? kWideObserverTeam : kClassicObserverTeam;
}

// Linear search over the PlayerCount entries of the array; it returns the first one whose PlayerID
// matches, or null.
const PlayerRecord* PlayerOf(const GeneralInfo& info, uint8_t id) {
  if (info.Players == nullptr) return nullptr;
  for (int32_t i = 0; i < info.PlayerCount; ++i) {
    if (info.Players[i].PlayerID == id) return &info.Players[i];
  }
  return nullptr;
}

uint8_t ObserverTeam(uint32_t gameVersion, uint16_t buildNumber) {
  return ObserverTeam(FormatOf(gameVersion, buildNumber));
}

// Text that does not parse, or a minor outside 0..99, gives the classic team. "1.29" becomes field
// 29 and "2.0" becomes 10100.
uint8_t ObserverTeamOfVersionText(std::string_view versionText) {
  int major = 0, minor = 0;
  if (std::sscanf(std::string(versionText).c_str(), "%d.%d", &major, &minor) != 2 || major < 1 ||
      minor < 0 || minor >= 100) {
    return kClassicObserverTeam;
  }
  // Back to the version field: 1.x counts as x, later versions from kNumberedFrom on.
  const uint32_t field = major == 1 ? static_cast<uint32_t>(minor)
                                    : kNumberedFrom + 100u * static_cast<uint32_t>(major - 1) +
                                          static_cast<uint32_t>(minor);
  return ObserverTeam(field, 0);
}

int PlayerSlotCount(const ReplayFormat& format) {
  return format.widePlayers ? 24 : 12;
}

// The zero padding applies only under major 1, so a minor of 5 shows as "1.05", while 10205 shows
// as "3.5". Unreadable fields give "?".
std::string VersionText(uint32_t gameVersion) {
  if (!Readable(gameVersion)) return "?";
  const ReplayFormat format = FormatOf(gameVersion, 0);
  return std::to_string(format.major) + "." + (format.major == 1 && format.minor < 10 ? "0" : "") +
         std::to_string(format.minor);
}

}  // namespace vantrel
