/*
 * Builds the sample replay and its variants from one recipe. Sample fills a GameBuilder with two
 * players, four slots, chat, 480 time slots of 250 ms with commands, and two leaves, and
 * BuildReplay wraps the result under a header. The public functions differ only in the map path,
 * game type byte or header version they pass.
 */
#include "support/sample_replay.h"

#include "support/game_builder.h"
#include "support/replay_writer.h"

namespace testsupport {
namespace {

constexpr uint32_t kNoObject = 0xFFFFFFFF;

Bytes SelectOne(uint8_t mode, uint32_t object) {
  // The second object is object + 1, so slot 5 selects 0x3005 and 0x3006.
  return ByteWriter().U8(0x16).U8(mode).U16(1).U32(object).U32(object + 1).bytes();
}

Bytes Train(const char* id) {
  return ByteWriter().U8(0x10).U16(0x0040).Id(id).U32(kNoObject).U32(kNoObject).bytes();
}

Bytes Build(const char* id, float x, float y) {
  return ByteWriter()
      .U8(0x11)
      .U16(0x0040)
      .Id(id)
      .U32(kNoObject)
      .U32(kNoObject)
      .F32(x)
      .F32(y)
      .bytes();
}

// Right click on the ground: order number 0x000D0003.
Bytes RightClick(float x, float y) {
  return ByteWriter()
      .U8(0x12)
      .U16(0x0040)
      .U32(0x000D0003)
      .U32(kNoObject)
      .U32(kNoObject)
      .F32(x)
      .F32(y)
      .U32(kNoObject)
      .U32(kNoObject)
      .bytes();
}

// Concatenates the parts in order, so a selection precedes its order inside one command block.
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

constexpr char kSampleMap[] = "Maps\\FrozenThrone\\(2)EchoIsles.w3x";
constexpr uint8_t kCustomGame = 9;

Bytes Sample(const std::string& mapPath, uint8_t gameType, uint32_t gameVersion = 26) {
  GameBuilder game;
  game.mapPath = mapPath;
  game.gameType = gameType;
  game.host = PlayerEntry{1, "Alder", {0}};
  game.gameName = "Alder vs Brisk";
  game.creator = "Alder";
  game.players = {PlayerEntry{2, "Brisk", {0}}};
  game.slots = {
      SlotEntry{1, 100, 2, 0, 0, 0, 0x01, 1, 100}, SlotEntry{2, 100, 2, 0, 1, 1, 0x02, 1, 100},
      SlotEntry{0, 100, 1, 0, 0, 2, 0x20, 1, 100}, SlotEntry{0, 100, 1, 0, 0, 3, 0x20, 1, 100}};
  game.randomSeed = 0x5EED1234;

  game.Chat(1, 0, "gl hf").Chat(2, 0, "hf");
  uint32_t clock = 0;
  // 480 slots of 250 ms make 120000 ms; player 1 trains at slots 5, 45, ..., 445 and player 2 at
  // 25, 65, ..., 465, twelve times each, while the build and the right click come once every 60
  // slots.
  for (int slot = 0; slot < 480; ++slot) {
    std::vector<CommandBlock> commands;
    if (slot % 40 == 5) commands.push_back({1, Join({SelectOne(1, 0x3000 + slot), Train("hpea")})});
    if (slot % 40 == 25)
      commands.push_back({2, Join({SelectOne(1, 0x5000 + slot), Train("opeo")})});
    if (slot % 60 == 30) commands.push_back({1, Build("hbar", -1024.0f, 512.5f)});
    if (slot % 60 == 45) commands.push_back({2, RightClick(2048.0f, -256.0f)});
    // Slots without commands are written too, so every slot advances the game time.
    game.TimeSlot(250, commands);
    clock += 250;
    // The chat follows slot 200's commands.
    if (slot == 200) game.Chat(2, 1, "push now");
  }
  game.Leave(1, 2, 9);
  game.Leave(12, 1, 8);

  ReplayHeader header;
  header.gameVersion = gameVersion;
  header.buildNumber = 6059;
  // clock is the sum of all slot times, 120000 ms.
  header.replayLength = clock;
  return BuildReplay(game.Build(), header);
}

}  // namespace

Bytes SampleReplay() {
  return Sample(kSampleMap, kCustomGame);
}

Bytes SampleReplayOnMap(const std::string& mapPath) {
  return Sample(mapPath, kCustomGame);
}

Bytes SampleReplayOfType(uint8_t gameType) {
  return Sample(kSampleMap, gameType);
}

Bytes SampleReplayOfVersion(uint32_t gameVersion) {
  return Sample(kSampleMap, kCustomGame, gameVersion);
}

}  // namespace testsupport
