#pragma once

#include <cstdint>
#include <string>

#include "support/byte_writer.h"

namespace testsupport {

// The sample replay delivered in data/samples/sample.w3g: a two-minute one-versus-one game on
// (2)EchoIsles between "Alder" (host, team 0) and "Brisk" (team 1), with chat, a few commands of
// each player and both leaves (Brisk wins). The same bytes every time.
Bytes SampleReplay();
// The same game on the map `mapPath` (as replays store it: "Maps\Download\Arena.w3x").
Bytes SampleReplayOnMap(const std::string& mapPath);
// The same game with the game type byte `gameType` (the sample's is 9, a custom game).
Bytes SampleReplayOfType(uint8_t gameType);
// The same game with the header's game version `gameVersion` (the sample's is 26).
Bytes SampleReplayOfVersion(uint32_t gameVersion);

}  // namespace testsupport
