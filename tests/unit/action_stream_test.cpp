// The block stream of a game: clocks, pauses, leaves, chat, and where the walk ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "replay_parser.h"
#include "support/game_builder.h"
#include "support/replay_writer.h"
#include "support/temp_dir.h"

using namespace testsupport;

namespace {

// Command bytes that, placed in a player's part of a time slot, stop and restart the game clock in
// the pause test below.
constexpr uint8_t kPause = 0x01;
constexpr uint8_t kResume = 0x02;

// Builds a block stream with GameBuilder, gives it to the parser as already decompressed data and
// reads back the action records the parser links into info_.
class ActionStreamTest : public testing::Test {
 protected:
  // Host Alder has id 1 and Brisk id 3, each with a slot; the tests below find Alder at
  // info_.Players[0] and Brisk at Players[1].
  void SetUp() override {
    game_.host = PlayerEntry{1, "Alder", {0}};
    game_.players = {PlayerEntry{3, "Brisk", {0}}};
    game_.slots = {SlotEntry{1}, SlotEntry{3}};
  }

  // Rebuilds the stream from game_ on each call, so blocks added before the call are included;
  // data_ is a member so the buffer outlives the call. Only with translate set are info_.Texts
  // made, and the result is 0 even when the walk stopped early.
  int32_t Parse(bool translate = false) {
    data_ = game_.Build();
    CompressedDataParams params{};
    params.Data = data_.data();
    params.DataSize = static_cast<uint32_t>(data_.size());
    params.GeneralInfo = &info_;
    params.TranslateTexts = translate ? 1 : 0;
    return parser_.ParseCompressedData(&params);
  }

  // Follows Next from info_.Actions and checks that each record's Previous points to the one
  // before, so every test that lists entries also checks both links.
  std::vector<const ActionRecord*> Entries() const {
    std::vector<const ActionRecord*> entries;
    const ActionRecord* previous = nullptr;
    for (const ActionRecord* entry = info_.Actions; entry != nullptr; entry = entry->Next) {
      EXPECT_EQ(entry->Previous, previous);
      entries.push_back(entry);
      previous = entry;
    }
    return entries;
  }

  static std::string Time(const ActionRecord* entry) {
    char text[48];
    std::snprintf(text, sizeof text, "%d:%.2d:%.2d.%.3d", entry->Time.Hours, entry->Time.Minutes,
                  entry->Time.Seconds, entry->Time.Milliseconds);
    return text;
  }
  static std::string ChatText(const ActionRecord* entry) {
    return static_cast<const ChatData*>(entry->Data)->Text;
  }

  // CurrentFolder makes dir_ the working folder, where CompData.dat is written; dir_ is declared
  // first, so it exists before inFolder_ enters it.
  TempDir dir_;
  CurrentFolder inFolder_{dir_.path()};
  vantrel::ReplayParser parser_;
  GameBuilder game_;
  GeneralInfo info_{};
  Bytes data_;
};

TEST_F(ActionStreamTest, StreamStartingWithZeroIsEmpty) {
  ASSERT_EQ(Parse(), 0);
  EXPECT_EQ(info_.Actions, nullptr);
  EXPECT_EQ(info_.ErrorText, nullptr);
}

TEST_F(ActionStreamTest, TimeSlotsAdvanceTheClock) {
  // Only the chats make entries. The clock is 250 ms after the first slot, 250 + 235 × 250 = 59000
  // ms after the loop, then 59000 + 600 + 500 = 60100 ms, shown as 0:01:00.100.
  game_.TimeSlot(250).Chat(1, 0, "a");
  for (int i = 0; i < 235; ++i)
    game_.TimeSlot(250);  // to 0:00:59.000
  game_.TimeSlot(600).TimeSlot(500).Chat(3, 0, "b");
  ASSERT_EQ(Parse(), 0);
  const auto entries = Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(Time(entries[0]), "0:00:00.250");
  EXPECT_EQ(Time(entries[1]), "0:01:00.100");
}

TEST_F(ActionStreamTest, PausedSlotsLeaveTheClockAndCountTowardsThePause) {
  // The pausing slot's 1000 ms still counts, so the clock stands at 1.000; the two 400 ms slots
  // and the resuming slot's 300 ms leave it there, and only the last 100 ms moves it to 1.100.
  game_.TimeSlot(1000, {{1, {kPause}}});
  game_.TimeSlot(400).TimeSlot(400).Chat(1, 0, "paused");
  game_.TimeSlot(300, {{3, {kResume}}}).Chat(1, 0, "resumed");
  game_.TimeSlot(100).Chat(1, 0, "later");
  ASSERT_EQ(Parse(), 0);
  std::vector<const ActionRecord*> entries;
  for (const ActionRecord* entry : Entries()) {
    if (entry->Kind == VANTREL_KIND_CHAT) entries.push_back(entry);
  }
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(Time(entries[0]), "0:00:01.000");
  // The slot that resumes is still read while paused: its increment goes to the pause clock.
  EXPECT_EQ(Time(entries[1]), "0:00:01.000");
  EXPECT_EQ(Time(entries[2]), "0:00:01.100");
}

TEST_F(ActionStreamTest, ChatEntriesKeepPlayerModeAndText) {
  // Modes 2 and 5 read as "to obs" and "to specific player" in the texts; a chat is not Counted,
  // and the speaker's name fills a fixed-width field before the count.
  game_.TimeSlot(500).Chat(3, 2, "to the observers").Chat(1, 5, "just you");
  ASSERT_EQ(Parse(true), 0);
  const auto entries = Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0]->Kind, VANTREL_KIND_CHAT);
  EXPECT_EQ(entries[0]->PlayerID, 3);
  EXPECT_EQ(entries[0]->Counted, 0);
  EXPECT_EQ(static_cast<const ChatData*>(entries[0]->Data)->ChatMode, 2u);
  EXPECT_EQ(ChatText(entries[0]), "to the observers");
  ASSERT_NE(info_.Texts, nullptr);
  EXPECT_STREQ(info_.Texts->Text,
               "0:00:00.500 Brisk           0 Chat (to obs): 'to the observers'.");
  ASSERT_NE(info_.Texts->Next, nullptr);
  EXPECT_STREQ(info_.Texts->Next->Text,
               "0:00:00.500 Alder           0 Chat (to specific player): 'just you'.");
  EXPECT_EQ(info_.Texts->Next->Next, nullptr);
}

TEST_F(ActionStreamTest, ChatTextWithoutTerminatorEndsWithItsBlock) {
  ByteWriter chat;
  // Raw chat block: id 0x20, player 1, length 8, then flags, a four-byte mode and "abc" without a
  // zero byte. 1 + 4 + 3 = 8, so the text ends with the block, and "next" is found only if the
  // walk resumed exactly there.
  chat.U8(0x20).U8(1).U16(8).U8(0x20).U32(0).Text("abc", false);
  game_.RawStream(chat.bytes()).Chat(3, 0, "next");
  ASSERT_EQ(Parse(), 0);
  const auto entries = Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(ChatText(entries[0]), "abc");
  EXPECT_EQ(ChatText(entries[1]), "next");
}

TEST_F(ActionStreamTest, LeaveSetsTimeInGameAndMakesAnEntry) {
  // Leave(reason, player, result, unknown): Brisk leaves at 2500 ms with reason 1, the host at
  // 3000 ms, and each leave sets that player's TimeInGame to the clock.
  game_.TimeSlot(2500).Leave(1, 3, 9, 4).TimeSlot(500).Leave(12, 1, 8);
  ASSERT_EQ(Parse(true), 0);
  const auto entries = Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0]->Kind, VANTREL_KIND_LEAVE);
  EXPECT_EQ(entries[0]->PlayerID, 3);
  const auto* leave = static_cast<const LeaveData*>(entries[0]->Data);
  EXPECT_EQ(leave->Reason, 1u);
  EXPECT_EQ(leave->Result, 9u);
  EXPECT_EQ(leave->Unknown, 4u);
  const PlayerRecord& brisk = info_.Players[1];
  EXPECT_EQ(brisk.PlayerID, 3);
  EXPECT_EQ(brisk.TimeInGame.Seconds, 2);
  EXPECT_EQ(brisk.TimeInGame.Milliseconds, 500);
  EXPECT_EQ(info_.Players[0].TimeInGame.Seconds, 3);
  EXPECT_STREQ(info_.Texts->Text,
               "0:00:02.500 Brisk           0 Leave game (Connection closed by REMOTE game), "
               "Result=9, Unknown=4");
}

TEST_F(ActionStreamTest, UnknownBlockEndsTheWalkAndKeepsWhatCameBefore) {
  game_.TimeSlot(100).Chat(1, 0, "one").TimeSlot(100).Chat(1, 0, "two").TimeSlot(100);
  // Block id 0x23 is one the walk does not know: it stops with no error text and a success code,
  // keeping the two chats before and dropping the one after.
  game_.RawStream({0x23, 0x00, 0x00, 0x00, 0x00});
  game_.Chat(1, 0, "never read");
  ASSERT_EQ(Parse(), 0);
  EXPECT_EQ(info_.ErrorText, nullptr);
  EXPECT_FALSE(parser_.WalkReachedEnd());
  const auto entries = Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(ChatText(entries[1]), "two");
}

TEST_F(ActionStreamTest, SkippedBlocksAreStepped) {
  // 0x1A, 0x1B and 0x1C each take four bytes after the id, and 0x22 gives its own length in the
  // next byte; reaching the chat and the end shows each was stepped by exactly that much.
  game_.RawStream({0x1A, 1, 2, 3, 4, 0x1B, 1, 2, 3, 4, 0x1C, 1, 2, 3, 4});
  game_.RawStream({0x22, 2, 0x17, 0x17});
  game_.Chat(1, 0, "after the skips");
  ASSERT_EQ(Parse(), 0);
  EXPECT_TRUE(parser_.WalkReachedEnd());
  const auto entries = Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(ChatText(entries[0]), "after the skips");
}

TEST_F(ActionStreamTest, TimeSlotsUnderBothIdsAreRead) {
  // Games write their time slots under 0x1E as well as 0x1F: every command counts and every
  // increment moves the clock.
  const Bytes esc = {0x61};
  // The clock reads 250, 500 and 1000 ms after the first three slots, and the last slot adds 0 ms
  // with two commands, so the five commands sit at 250, 500, 1000, 1000, 1000 and all count toward
  // the host's ActionsTotal.
  game_.TimeSlot(250, {{1, esc}}, 0x1E).TimeSlot(250, {{1, esc}}, 0x1F);
  game_.TimeSlot(500, {{1, esc}}, 0x1E).TimeSlot(0, {{1, esc}, {1, esc}}, 0x1E);
  ASSERT_EQ(Parse(), 0);
  EXPECT_TRUE(parser_.WalkReachedEnd());
  const auto entries = Entries();
  ASSERT_EQ(entries.size(), 5u);
  const int expected[] = {250, 500, 1000, 1000, 1000};
  for (size_t i = 0; i < entries.size(); ++i)
    EXPECT_EQ(entries[i]->Time.Milliseconds + 1000 * entries[i]->Time.Seconds, expected[i]) << i;
  EXPECT_EQ(info_.Players[0].ActionsTotal, 5u);
}

TEST_F(ActionStreamTest, BlockRunningPastTheDataEndsTheWalk) {
  game_.Chat(1, 0, "kept");
  // The slot claims far more bytes than follow; the walk stops without failing and keeps the chat
  // read before.
  game_.RawStream({0x1F, 0xFF, 0x7F, 0xFA, 0x00});  // a time slot of 32767 bytes
  ASSERT_EQ(Parse(), 0);
  EXPECT_EQ(Entries().size(), 1u);
}

TEST_F(ActionStreamTest, CommandBlocksAreWalkedByTheirLengths) {
  // Commands of every length class, then a chat: the chat is found only if every action and
  // block was stepped over exactly.
  ByteWriter actions;
  actions.U8(0x10).U16(0x40).Id("hpea").U32(0xFFFFFFFF).U32(0xFFFFFFFF);
  actions.U8(0x16).U8(1).U16(2).U32(1).U32(2).U32(3).U32(4);
  actions.U8(0x06).Text("cheat");
  actions.U8(0x60).U32(1).U32(2).Text("-ar");
  actions.U8(0x14).Zeros(43);
  ByteWriter second;
  second.U8(0x21).Zeros(5);  // unknown: the rest of the block is skipped
  // Both players' parts ride in one 250 ms slot, so the chat after them sits at 0:00:00.250.
  game_.TimeSlot(250, {{1, actions.bytes()}, {3, second.bytes()}}).Chat(1, 0, "found");
  ASSERT_EQ(Parse(), 0);
  const auto entries = Entries();
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(ChatText(entries.back()), "found");
  EXPECT_EQ(Time(entries.back()), "0:00:00.250");
}

TEST_F(ActionStreamTest, CompDataHoldsTheWalkedBytes) {
  game_.TimeSlot(100, {{1, {0x61}}}).Chat(1, 0, "x").Leave(1, 3, 9);
  ParserData request{};
  request.GeneralInfo = &info_;
  // WriteCompData makes ParseReplay dump the walked stream to CompData.dat in the working folder;
  // it must equal the builder's stream byte for byte.
  request.WriteCompData = 1;
  const std::string path = dir_.Write("game.w3g", BuildReplay(game_.Build()));
  ASSERT_TRUE(parser_.ParseReplay(&request, path.c_str()));
  EXPECT_EQ(ReadFile(dir_.File("CompData.dat")), game_.stream);
}

TEST_F(ActionStreamTest, ActionsOnlyModeWalksAgainOverTheSamePlayers) {
  game_.TimeSlot(100).Leave(1, 3, 9).Chat(1, 0, "x");
  data_ = game_.Build();
  CompressedDataParams params{};
  params.Data = data_.data();
  params.DataSize = static_cast<uint32_t>(data_.size());
  params.GeneralInfo = &info_;
  // The game-start pass reads players but makes no entries; the actions pass reuses the same
  // Players array and adds the leave and the chat, the leave setting Brisk's TimeInGame to 100 ms.
  params.ParseMode = VANTREL_PARSE_GAME_START;
  ASSERT_EQ(parser_.ParseCompressedData(&params), 0);
  EXPECT_EQ(info_.Actions, nullptr);
  const PlayerRecord* players = info_.Players;
  params.ParseMode = VANTREL_PARSE_ACTIONS;
  ASSERT_EQ(parser_.ParseCompressedData(&params), 0);
  EXPECT_EQ(info_.Players, players);
  EXPECT_EQ(Entries().size(), 2u);
  EXPECT_EQ(info_.Players[1].TimeInGame.Milliseconds, 100);
  // Once more: the list is made anew, not appended to.
  ASSERT_EQ(parser_.ParseCompressedData(&params), 0);
  EXPECT_EQ(Entries().size(), 2u);
}

}  // namespace
