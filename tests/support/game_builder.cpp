/*
 * Writes the decompressed bytes of a replay. GameStart lays out the leading value, the host entry,
 * the encoded settings string, further players and the slot table from GameBuilder's public
 * fields. The block helpers append time slots, chats, leaves or raw bytes to stream. Build joins
 * the game start, stream and trailing zeros, so the stream order is the order of those calls.
 */
#include "support/game_builder.h"

namespace testsupport {
namespace {

void WritePlayer(ByteWriter& out, uint8_t recordId, const PlayerEntry& player) {
  out.U8(recordId)
      .U8(player.id)
      .Text(player.name)
      .U8(static_cast<uint8_t>(player.extra.size()))
      .Raw(player.extra);
}

}  // namespace

// Each group of up to seven data bytes gets its own mask byte. Bit 0 of the mask is always set,
// and bit k+1 marks an odd byte, which is stored unchanged.
Bytes EncodeString(const Bytes& decoded) {
  Bytes encoded;
  for (size_t start = 0; start < decoded.size(); start += 7) {
    const size_t maskAt = encoded.size();
    uint8_t mask = 1;
    encoded.push_back(0);
    for (size_t k = 0; k < 7 && start + k < decoded.size(); ++k) {
      const uint8_t byte = decoded[start + k];
      // For example, {0x02, 0x03} is stored as {0x05, 0x03, 0x03}: 0x02 becomes 0x03 with its bit
      // clear, and 0x03 sets bit 2. Since 0xFE becomes 0xFF, no addition overflows.
      if (byte % 2 == 0) {
        encoded.push_back(static_cast<uint8_t>(byte + 1));
      } else {
        encoded.push_back(byte);
        mask = static_cast<uint8_t>(mask | (1u << (k + 1)));
      }
    }
    encoded[maskAt] = mask;
  }
  return encoded;
}

Bytes LadderExtra(uint32_t value, uint32_t race) {
  return ByteWriter().U32(value).U32(race).bytes();
}

GameBuilder& GameBuilder::TimeSlot(uint16_t increment, const std::vector<CommandBlock>& commands,
                                   uint8_t id) {
  ByteWriter body;
  body.U16(increment);
  for (const CommandBlock& command : commands) {
    body.U8(command.player).U16(static_cast<uint16_t>(command.actions.size())).Raw(command.actions);
  }
  ByteWriter block;
  // Every block is an id byte, a u16 body length and the body.
  block.U8(id).U16(static_cast<uint16_t>(body.size())).Raw(body.bytes());
  return RawStream(block.bytes());
}

GameBuilder& GameBuilder::Chat(uint8_t player, uint32_t mode, std::string_view text,
                               uint8_t flags) {
  ByteWriter body;
  body.U8(flags).U32(mode).Text(text);
  ByteWriter block;
  // The length counts the flags, mode and text, not the id or player bytes.
  block.U8(0x20).U8(player).U16(static_cast<uint16_t>(body.size())).Raw(body.bytes());
  return RawStream(block.bytes());
}

GameBuilder& GameBuilder::Leave(uint32_t reason, uint8_t player, uint32_t result,
                                uint32_t unknown) {
  return RawStream(ByteWriter().U8(0x17).U32(reason).U8(player).U32(result).U32(unknown).bytes());
}

GameBuilder& GameBuilder::RawStream(const Bytes& bytes) {
  stream.insert(stream.end(), bytes.begin(), bytes.end());
  return *this;
}

Bytes GameBuilder::GameStart() const {
  ByteWriter out;
  out.U32(leadingValue);
  WritePlayer(out, hostRecordId, host);
  out.Text(gameName).Text(secondText);
  ByteWriter decoded;
  for (uint8_t byte : settings)
    decoded.U8(byte);
  // One more zero byte follows the creator's text inside the encoded part.
  decoded.Text(mapPath).Text(creator).U8(0);
  // No encoded byte is zero, so the single zero byte after it ends the string without ambiguity.
  out.Raw(EncodeString(decoded.bytes())).U8(0);
  out.U32(playerCountField).U8(gameType).U8(privateFlag).U16(extraWord).U32(extraDword);
  for (const PlayerEntry& player : players) {
    WritePlayer(out, 0x16, player);
    // Each further player entry is followed by four zero bytes.
    out.U32(0);
  }
  out.Raw(startRecords);
  out.U8(startRecordId);
  // When sizeOfData is unset, the default is the count byte, the u32 seed, the select mode and the
  // start spots (7 bytes), plus 9 per slot. Two slots give 25.
  out.U16(sizeOfData.value_or(static_cast<uint16_t>(7 + 9 * slots.size())));
  out.U8(static_cast<uint8_t>(slots.size()));
  for (const SlotEntry& slot : slots) {
    out.U8(slot.playerId)
        .U8(slot.downloadStatus)
        .U8(slot.slotStatus)
        .U8(slot.computer)
        .U8(slot.team);
    out.U8(slot.color).U8(slot.race).U8(slot.aiStrength).U8(slot.handicap);
  }
  out.U32(randomSeed).U8(selectMode).U8(startSpots);
  return out.bytes();
}

Bytes GameBuilder::Build(size_t trailingZeros) const {
  ByteWriter out;
  out.Raw(GameStart()).Raw(stream).Zeros(trailingZeros);
  return out.bytes();
}

}  // namespace testsupport
