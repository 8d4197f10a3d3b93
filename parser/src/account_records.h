#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vantrel {

// From 1.32 the game start record carries the players' account data in records of their own
// between the player list and the slot table. Those of subtype 3 hold a protocol-buffers message
// with the full account names; the names of the player entries are cut at 15 bytes.

// One field of a protocol-buffers message. A varint (wire type 0) is in `value`; the other wire
// types (1: 8 bytes, 2: length-delimited, 5: 4 bytes) point `data` at their `size` bytes, which
// lie inside the message.
struct ProtoField {
  uint64_t number = 0;
  uint8_t wireType = 0;
  uint64_t value = 0;
  const uint8_t* data = nullptr;
  size_t size = 0;
};

// Walks the fields of one message. Never reads outside the given bytes: a varint longer than 10
// bytes or cut by the end, a field number of 0, a wire type other than 0, 1, 2 and 5, or a field
// that runs past the end makes the message malformed and stops the walk.
class ProtoReader {
 public:
  ProtoReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  // The next field: false at the end of the message or when it is malformed (see failed()).
  bool Next(ProtoField& field);
  // Whether the walk stopped on malformed bytes rather than at the end of the message.
  bool failed() const { return failed_; }

 private:
  bool Varint(uint64_t& value);
  bool Fail() {
    failed_ = true;
    return false;
  }

  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
  bool failed_ = false;
};

// A player id and the full account name its record gives (bytes of the record, not converted).
struct AccountName {
  uint8_t playerId = 0;
  std::string_view name;
};

// The (player id, full name) pairs of one subtype-3 record, in message order. Two shapes occur:
//  - one player per record (2.0.2, and some 1.34 and 2.0 replays): field 1 is the player id
//    (varint), field 2 the name; the others (clan, portrait, team, ...) are not read;
//  - all players in one record (1.32, some 2.0 replays): field 1 repeats, each a nested message
//    of the first shape.
// The wire type of the first field 1 tells them apart. A player message without an id, with an
// id above 255 or without a non-empty name gives no pair; a malformed player message gives none,
// and a malformed outer message of the second shape gives nothing at all.
std::vector<AccountName> ReadAccountNames(const uint8_t* data, size_t size);

}  // namespace vantrel
