/*
 * Reads protocol-buffers bytes into (player id, account name) pairs whose names point into the
 * given bytes, so those bytes must outlive the result. ProtoReader walks one message field by
 * field with a position and a sticky failure flag. ReadPlayer runs one reader over a single player
 * message. ReadAccountNames probes the input once to choose its shape, then either reads the input
 * as one player or walks its nested field-1 messages through ReadPlayer.
 */
#include "account_records.h"

#include <optional>

namespace vantrel {
namespace {

constexpr size_t kMaxVarintBytes = 10;
constexpr uint64_t kIdField = 1;
constexpr uint64_t kNameField = 2;
constexpr uint8_t kVarint = 0;
constexpr uint8_t kFixed64 = 1;
constexpr uint8_t kLengthDelimited = 2;
constexpr uint8_t kFixed32 = 5;

// The pair of one player message, or nothing.
std::optional<AccountName> ReadPlayer(const uint8_t* data, size_t size) {
  ProtoReader reader(data, size);
  std::optional<uint64_t> id;
  std::string_view name;
  ProtoField field;
  while (reader.Next(field)) {
    if (field.number == kIdField && field.wireType == kVarint) {
      id = field.value;
    } else if (field.number == kNameField && field.wireType == kLengthDelimited) {
      name = std::string_view(reinterpret_cast<const char*>(field.data), field.size);
    }
  }
  // When a field repeats, the last one read wins; an id above 255 would not fit the uint8_t player
  // id.
  if (reader.failed() || !id || *id > 255 || name.empty()) return std::nullopt;
  return AccountName{static_cast<uint8_t>(*id), name};
}

}  // namespace

bool ProtoReader::Varint(uint64_t& value) {
  value = 0;
  for (size_t i = 0; i < kMaxVarintBytes; ++i) {
    if (position_ >= size_) return Fail();
    const uint8_t byte = data_[position_++];
    // Seven bits per byte, lowest group first: the bytes 0x85 0x01 give 5 | (1 << 7) = 133.
    value |= static_cast<uint64_t>(byte & 0x7F) << (7 * i);
    if ((byte & 0x80) == 0) return true;
  }
  return Fail();
}

bool ProtoReader::Next(ProtoField& field) {
  if (failed_ || position_ >= size_) return false;
  field = ProtoField{};
  uint64_t tag = 0;
  if (!Varint(tag)) return false;
  // Tag 0x12 splits into field 2 and wire type 2, a length-delimited field.
  field.number = tag >> 3;
  field.wireType = static_cast<uint8_t>(tag & 7);
  if (field.number == 0) return Fail();
  size_t length = 0;
  switch (field.wireType) {
    case kVarint:
      return Varint(field.value);
    case kFixed64:
      length = 8;
      break;
    case kFixed32:
      length = 4;
      break;
    case kLengthDelimited: {
      uint64_t declared = 0;
      if (!Varint(declared)) return false;
      if (declared > size_ - position_) return Fail();
      length = static_cast<size_t>(declared);
      break;
    }
    default:
      return Fail();
  }
  if (length > size_ - position_) return Fail();
  field.data = data_ + position_;
  field.size = length;
  position_ += length;
  return true;
}

std::vector<AccountName> ReadAccountNames(const uint8_t* data, size_t size) {
  std::vector<AccountName> names;
  // The shape is told by the first field 1.
  ProtoReader probe(data, size);
  ProtoField field;
  bool nested = false;
  while (probe.Next(field)) {
    if (field.number == kIdField) {
      nested = field.wireType == kLengthDelimited;
      break;
    }
  }
  // If the probe finds no field 1, or finds one that is a varint, the whole input is read as a
  // single player message.
  if (!nested) {
    if (auto name = ReadPlayer(data, size)) names.push_back(*name);
    return names;
  }
  ProtoReader reader(data, size);
  while (reader.Next(field)) {
    if (field.number != kIdField || field.wireType != kLengthDelimited) continue;
    if (auto name = ReadPlayer(field.data, field.size)) names.push_back(*name);
  }
  // A failure anywhere in the outer message drops even the pairs read before it.
  if (reader.failed()) names.clear();
  return names;
}

}  // namespace vantrel
