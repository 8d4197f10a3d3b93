#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "support/byte_writer.h"

namespace testsupport {

// The base-128 form of a protocol-buffers varint: seven bits a byte, low first, the top bit set
// on every byte but the last.
Bytes VarintBytes(uint64_t value);

// Builds a protocol-buffers message field by field.
class ProtoWriter {
 public:
  ProtoWriter& Varint(uint64_t field, uint64_t value);        // wire type 0
  ProtoWriter& Fixed64(uint64_t field, uint64_t value);       // wire type 1
  ProtoWriter& Delimited(uint64_t field, const Bytes& data);  // wire type 2
  ProtoWriter& Text(uint64_t field, std::string_view text);   // wire type 2
  ProtoWriter& Fixed32(uint64_t field, uint32_t value);       // wire type 5
  // Bytes as they are: a tag of any wire type, a damaged field.
  ProtoWriter& Raw(const Bytes& data);

  const Bytes& bytes() const { return bytes_; }

 private:
  void Tag(uint64_t field, uint8_t wireType);

  Bytes bytes_;
};

// One player of the account records as 1.32 writes it: id, full name, clan "clan", portrait
// "p051", the value 20 and an empty text.
Bytes AccountPlayer(uint64_t id, std::string_view name);

// All players in one message: each player message is a field 1 of it.
Bytes AccountPlayers(const std::vector<Bytes>& players);

// One record between the player list and the slot table: its id (0x39, from 2.0.2 0x38), its
// subtype (3 for the account names), the 32-bit length and the bytes.
Bytes AccountRecord(uint8_t id, uint8_t subtype, const Bytes& body);

}  // namespace testsupport
