/*
 * Builds protocol-buffers bytes by hand for tests. Each ProtoWriter method appends a tag and a
 * value to one growing buffer and returns the writer so that calls chain, and the account helpers
 * assemble player messages and records from it.
 */
#include "support/proto_writer.h"

namespace testsupport {

Bytes VarintBytes(uint64_t value) {
  Bytes bytes;
  // The do-while gives 0 one byte; 300 gives 0xAC and then 0x02.
  do {
    const auto low = static_cast<uint8_t>(value & 0x7F);
    value >>= 7;
    bytes.push_back(value != 0 ? low | 0x80 : low);
  } while (value != 0);
  return bytes;
}

void ProtoWriter::Tag(uint64_t field, uint8_t wireType) {
  // Field 1 with wire type 2 gives the single byte 0x0A.
  Raw(VarintBytes(field << 3 | wireType));
}

ProtoWriter& ProtoWriter::Varint(uint64_t field, uint64_t value) {
  Tag(field, 0);
  return Raw(VarintBytes(value));
}

ProtoWriter& ProtoWriter::Fixed64(uint64_t field, uint64_t value) {
  Tag(field, 1);
  // Low byte first, so 0x1122 gives 0x22, 0x11 and then six zero bytes.
  for (int i = 0; i < 8; ++i)
    bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
  return *this;
}

ProtoWriter& ProtoWriter::Delimited(uint64_t field, const Bytes& data) {
  Tag(field, 2);
  // The length comes before the bytes, as a varint of their count.
  Raw(VarintBytes(data.size()));
  return Raw(data);
}

ProtoWriter& ProtoWriter::Text(uint64_t field, std::string_view text) {
  return Delimited(field, Bytes(text.begin(), text.end()));
}

ProtoWriter& ProtoWriter::Fixed32(uint64_t field, uint32_t value) {
  Tag(field, 5);
  for (int i = 0; i < 4; ++i)
    bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
  return *this;
}

ProtoWriter& ProtoWriter::Raw(const Bytes& data) {
  bytes_.insert(bytes_.end(), data.begin(), data.end());
  return *this;
}

Bytes AccountPlayer(uint64_t id, std::string_view name) {
  return ProtoWriter()
      .Varint(1, id)
      .Text(2, name)
      .Text(3, "clan")
      .Text(4, "p051")
      .Varint(5, 20)
      .Text(6, "")
      .bytes();
}

Bytes AccountPlayers(const std::vector<Bytes>& players) {
  ProtoWriter message;
  for (const Bytes& player : players)
    message.Delimited(1, player);
  return message.bytes();
}

Bytes AccountRecord(uint8_t id, uint8_t subtype, const Bytes& body) {
  return ByteWriter().U8(id).U8(subtype).U32(static_cast<uint32_t>(body.size())).Raw(body).bytes();
}

}  // namespace testsupport
