// The account records of 1.32 and later: the protocol-buffers reader and the (player id, full
// name) pairs it finds in the two shapes of the name records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "account_records.h"
#include "support/proto_writer.h"

using namespace testsupport;

namespace {

using Pairs = std::vector<std::pair<int, std::string>>;

Bytes Of(std::initializer_list<uint8_t> head, std::string_view text = {},
         std::initializer_list<uint8_t> tail = {}) {
  Bytes bytes(head);
  bytes.insert(bytes.end(), text.begin(), text.end());
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return bytes;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes bytes;
  for (const Bytes& part : parts)
    bytes.insert(bytes.end(), part.begin(), part.end());
  return bytes;
}

// The pairs of `message`, read from a heap copy of exactly its size, so that a read past its end
// is a read past the block (which the sanitizer build reports).
Pairs Read(const Bytes& message) {
  auto copy = std::make_unique<uint8_t[]>(message.size());
  std::copy(message.begin(), message.end(), copy.get());
  Pairs pairs;
  for (const vantrel::AccountName& account : vantrel::ReadAccountNames(copy.get(), message.size()))
    pairs.emplace_back(account.playerId, std::string(account.name));
  return pairs;
}

const std::string kFullName = "РозовыйПони#228941";

TEST(AccountNames, OnePlayerPerMessage) {
  // A record of 2.0.2 (w3gjs/200_retrainingissues.w3g): id 1, name, portrait.
  const Bytes record =
      Of({0x08, 0x01, 0x12, 0x0B}, "Cechi#21571", {0x22, 0x04, 'p', '0', '4', '2'});
  EXPECT_EQ(Read(record), (Pairs{{1, "Cechi#21571"}}));
}

TEST(AccountNames, AllPlayersInOneMessage) {
  // The record of w3gjs/132_reforged_truncated_playernames.w3g.
  const Bytes record = Join({
      Of({0x0A, 0x1C, 0x08, 0x01, 0x12, 0x08}, "WaN#1734", {0x1A, 0x04}),
      Of({}, "clan", {0x22, 0x04}),
      Of({}, "p051", {0x28, 0x14, 0x32, 0x00, 0x0A, 0x31, 0x08, 0x02, 0x12, 0x1D}),
      Of({}, kFullName, {0x1A, 0x04}),
      Of({}, "clan", {0x22, 0x04}),
      Of({}, "p051", {0x28, 0x14, 0x32, 0x00}),
  });
  ASSERT_EQ(record.size(), 81u);
  EXPECT_EQ(Read(record), (Pairs{{1, "WaN#1734"}, {2, kFullName}}));
}

TEST(AccountNames, FieldsOfEveryWireTypeAreSteppedOver) {
  // Fields of each wire type before and after the id and the name, a varint of the full ten
  // bytes among them; the outer message of the second shape has fields of its own too.
  const Bytes player = ProtoWriter()
                           .Fixed64(7, 0x0102030405060708)
                           .Varint(9, UINT64_MAX)
                           .Varint(1, 3)
                           .Fixed32(8, 0x12)
                           .Text(6, "x")
                           .Text(2, "Ash#77")
                           .Fixed64(7, 0)
                           .bytes();
  ASSERT_EQ(VarintBytes(UINT64_MAX).size(), 10u);
  EXPECT_EQ(Read(player), (Pairs{{3, "Ash#77"}}));
  const Bytes all = ProtoWriter()
                        .Fixed32(5, 1)
                        .Delimited(1, player)
                        .Varint(3, 300)
                        .Delimited(1, AccountPlayer(4, "Birch#5"))
                        .Fixed64(2, 9)
                        .bytes();
  EXPECT_EQ(Read(all), (Pairs{{3, "Ash#77"}, {4, "Birch#5"}}));
}

TEST(AccountNames, MalformedMessagesGiveNothing) {
  const Bytes good = AccountPlayer(2, kFullName);
  const struct {
    const char* what;
    Bytes message;
  } cases[] = {
      {"empty", {}},
      {"varint cut by the end", Of({0x08, 0x82})},
      {"tag cut by the end", Join({good, Of({0x80})})},
      {"varint of eleven bytes",
       Join({Of({0x08, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}),
             ProtoWriter().Text(2, kFullName).bytes()})},
      {"name past the end", Of({0x08, 0x02, 0x12, 0x20}, "Rose")},
      {"length of 2^64 - 1",
       Join({Of({0x08, 0x02, 0x12}), VarintBytes(UINT64_MAX), Of({}, "Rose")})},
      {"wire type 3", Join({good, Of({0x1B, 0x00})})},
      {"wire type 4", Join({Of({0x0C}), good})},
      {"wire type 6", Join({good, Of({0x1E, 0x00})})},
      {"wire type 7", Join({good, Of({0x1F, 0x00})})},
      {"field number 0", Join({Of({0x00, 0x00}), good})},
      {"eight-byte field cut", Join({good, Of({0x39, 0x01, 0x02})})},
      {"four-byte field cut", Join({good, Of({0x3D, 0x01, 0x02, 0x03})})},
      {"player message past the outer end", Join({Of({0x0A, 0x7F}), good})},
      {"outer message broken after a whole player",
       Join({ProtoWriter().Delimited(1, good).bytes(), Of({0x0B})})},
      {"outer message cut inside a field",
       Join({ProtoWriter().Delimited(1, good).bytes(), Of({0x1A, 0x05, 'c', 'l'})})},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Read(c.message), Pairs{}) << c.what;
}

TEST(AccountNames, PlayersWithoutAUsableIdOrNameGiveNoPair) {
  // Inside an intact outer message each player stands alone: only the last one gives a pair.
  const Bytes all = AccountPlayers(
      {ProtoWriter().Text(2, "NoId#1").bytes(), ProtoWriter().Varint(1, 5).bytes(),
       AccountPlayer(6, ""), AccountPlayer(256, "Big#1"), AccountPlayer(258, "Big#2"),
       ProtoWriter().Text(1, "Text#1").Text(2, "TextId#1").bytes(),
       Join({AccountPlayer(7, "Broken#1"), Of({0x1F})}), AccountPlayer(8, "Fine#8")});
  EXPECT_EQ(Read(all), (Pairs{{8, "Fine#8"}}));
}

TEST(AccountNames, EveryCutOfARecordGivesOnlyWholePlayers) {
  const Bytes first = AccountPlayer(1, "WaN#1734");
  const Bytes all = AccountPlayers({first, AccountPlayer(2, kFullName)});
  // A cut that ends a field of the outer message leaves a shorter valid message.
  const size_t afterFirst = 2 + first.size();
  for (size_t cut = 0; cut <= all.size(); ++cut) {
    const Pairs expected = cut == all.size()   ? Pairs{{1, "WaN#1734"}, {2, kFullName}}
                           : cut == afterFirst ? Pairs{{1, "WaN#1734"}}
                                               : Pairs{};
    EXPECT_EQ(Read(Bytes(all.begin(), all.begin() + cut)), expected) << cut;
  }
}

TEST(ProtoReader, GivesEachFieldWithItsValueOrBytes) {
  const Bytes message = ProtoWriter()
                            .Varint(1, 300)
                            .Fixed64(2, 0x1122334455667788)
                            .Text(3, "abc")
                            .Fixed32(1000, 0xAABBCCDD)
                            .bytes();
  vantrel::ProtoReader reader(message.data(), message.size());
  vantrel::ProtoField field;
  const struct {
    uint64_t number;
    uint8_t wireType;
    uint64_t value;
    Bytes data;
  } expected[] = {
      {1, 0, 300, {}},
      {2, 1, 0, {0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11}},
      {3, 2, 0, {'a', 'b', 'c'}},
      {1000, 5, 0, {0xDD, 0xCC, 0xBB, 0xAA}},
  };
  for (const auto& e : expected) {
    ASSERT_TRUE(reader.Next(field)) << e.number;
    EXPECT_EQ(field.number, e.number);
    EXPECT_EQ(field.wireType, e.wireType) << e.number;
    EXPECT_EQ(field.value, e.value) << e.number;
    EXPECT_EQ(Bytes(field.data, field.data + field.size), e.data) << e.number;
  }
  EXPECT_FALSE(reader.Next(field));
  EXPECT_FALSE(reader.failed());
  // A damaged field stops the walk and says so; it stays stopped.
  const Bytes damaged = Join({ProtoWriter().Varint(1, 1).bytes(), Of({0x12, 0x09, 'a'})});
  vantrel::ProtoReader stopped(damaged.data(), damaged.size());
  EXPECT_TRUE(stopped.Next(field));
  EXPECT_FALSE(stopped.Next(field));
  EXPECT_TRUE(stopped.failed());
  EXPECT_FALSE(stopped.Next(field));
}

}  // namespace
