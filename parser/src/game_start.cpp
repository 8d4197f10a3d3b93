#include "game_start.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "account_records.h"
#include "byte_reader.h"
#include "gamedata/errors.h"
#include "gamedata/log.h"
#include "gamedata/memory_manager.h"
#include "gamedata/profile_text.h"
#include "gamedata/replay_format.h"

namespace vantrel {
namespace {

const char kTruncated[] = "Replay data ends inside the game start record.";
const char kNoStartRecord[] = "Error parsing GameStartRecord - 0x19";
const char kSizeMismatch[] = "ERROR: SizeOfData and BytesRead does not match";
const char kTooManyPlayers[] = "Error parsing GameStartRecord - too many players";

constexpr uint8_t kFurtherPlayer = 0x16;
constexpr uint8_t kStartRecord = 0x19;
constexpr uint8_t kAccountNames = 3;  // the subtype of the account records that hold the names
constexpr size_t kSettingsSize = 13;
// The map checksum is carried by the encoded bytes of decoded bytes 9 to 12: data bytes 3 to 6
// of the second group, which starts at encoded offset 8 with its mask byte.
constexpr size_t kChecksumOffset = 11;

void Need(bool ok) {
  if (!ok) throw CError(kTruncated);
}

void LogStep(CLog* log, int step) {
  if (log != nullptr) log->WriteNumber("Library: parsing data step %d.\n", step);
}

char* Name(ParseContext& context, const char* text, size_t length) {
  return DecodeProfileText(text, length, &context.pool).release();
}

// One player entry: record id, player id, name, extra data.
PlayerRecord* ReadPlayer(ByteReader& reader, ParseContext& context) {
  auto* player = context.pool.New<PlayerRecord>();
  Need(reader.U8(player->RecordID) && reader.U8(player->PlayerID));
  const char* name = nullptr;
  size_t length = 0;
  Need(reader.Text(name, length));
  player->PlayerName = Name(context, name, length);
  uint8_t extraLength = 0;
  Need(reader.U8(extraLength));
  if (extraLength == 8) {
    Need(reader.U32(player->ExtraValue) && reader.U32(player->Race));
  } else {
    Need(reader.Skip(extraLength));
  }
  return player;
}

// Groups of a mask byte and seven data bytes; data byte k is itself when bit k of the mask is
// set, else itself minus one.
std::string DecodeSettingsString(const char* encoded, size_t length) {
  std::string decoded;
  decoded.reserve(length);
  uint8_t mask = 0;
  for (size_t i = 0; i < length; ++i) {
    const auto byte = static_cast<uint8_t>(encoded[i]);
    const size_t k = i % 8;
    if (k == 0) {
      mask = byte;
    } else {
      decoded.push_back(static_cast<char>((mask & (1u << k)) != 0 ? byte : byte - 1));
    }
  }
  return decoded;
}

void ReadSettings(const std::string& decoded, const char* encoded, size_t encodedLength,
                  GeneralInfo& info) {
  uint8_t d[kSettingsSize] = {};
  std::copy_n(decoded.begin(), std::min(decoded.size(), kSettingsSize), d);
  info.GameSpeed = (d[0] & 1) != 0 ? 2 : (d[0] & 2) != 0 ? 3 : 1;
  info.Visibility = (d[1] & 1) != 0 ? 15 : static_cast<uint8_t>((d[1] >> 1) & 7);
  info.Observers = static_cast<uint8_t>((d[1] >> 4) & 3);
  info.TeamsTogether = (d[1] >> 6) & 1;
  info.FixedTeams = (d[2] & 6) == 6 ? 1 : 0;
  info.FullSharedUnitControl = d[3] & 1;
  info.RandomHero = (d[3] >> 1) & 1;
  info.RandomRaces = (d[3] >> 2) & 1;
  info.Referee = (d[3] >> 6) & 1;
  if (info.Referee != 0) info.Observers = 4;
  info.MapChecksum = 0;
  for (size_t i = 0; i < 4 && kChecksumOffset + i < encodedLength; ++i) {
    info.MapChecksum |= static_cast<uint32_t>(static_cast<uint8_t>(encoded[kChecksumOffset + i]))
                        << (8 * i);
  }
}

// The map path and the creator's name follow the settings in the decoded string.
void ReadMapAndCreator(const std::string& decoded, ParseContext& context) {
  size_t at = std::min(decoded.size(), kSettingsSize);
  const auto next = [&]() {
    const size_t end = std::min(decoded.find('\0', at), decoded.size());
    char* text = Name(context, decoded.data() + at, end - at);
    at = std::min(end + 1, decoded.size());
    return text;
  };
  context.info.MapName = next();
  context.info.GameCreatorName = next();
}

// The players as one array ordered by player id, chained in array order.
void PlayersToArray(ParseContext& context, size_t count) {
  GeneralInfo& info = context.info;
  auto* array = context.pool.New<PlayerRecord>(count);
  size_t i = 0;
  for (const PlayerRecord* player = info.Players; player != nullptr && i < count;
       player = player->Next) {
    array[i++] = *player;
  }
  std::stable_sort(array, array + count, [](const PlayerRecord& a, const PlayerRecord& b) {
    return a.PlayerID < b.PlayerID;
  });
  for (size_t k = 0; k < count; ++k) {
    array[k].Next = k + 1 < count ? &array[k + 1] : nullptr;
    if (context.state.playerById[array[k].PlayerID] == nullptr)
      context.state.playerById[array[k].PlayerID] = &array[k];
  }
  info.Players = count > 0 ? array : nullptr;
  info.PlayerCount = static_cast<int32_t>(count);
}

// Every player with a full account name gets it in place of the name of its player entry (cut at
// 15 bytes, sometimes inside a character). A name that converts to nothing leaves the entry's.
void GiveFullNames(ParseContext& context, const std::array<std::string_view, 256>& fullNames) {
  for (PlayerRecord* player = context.info.Players; player != nullptr; player = player->Next) {
    const std::string_view full = fullNames[player->PlayerID];
    if (full.empty()) continue;
    char* name = Name(context, full.data(), full.size());
    if (name != nullptr && name[0] != '\0') player->PlayerName = name;
  }
}

// The first `count` records of the chain at `head` copied, in order, into one array of the pool
// that `head` then points to (null for none), each chained to the next; how many were copied.
template <typename Record>
size_t ChainToArray(ParseContext& context, Record*& head, size_t count) {
  auto* array = context.pool.New<Record>(count);
  size_t copied = 0;
  for (const Record* record = head; record != nullptr && copied < count; record = record->Next)
    array[copied++] = *record;
  for (size_t k = 0; k < copied; ++k)
    array[k].Next = k + 1 < copied ? &array[k + 1] : nullptr;
  head = copied > 0 ? array : nullptr;
  return copied;
}

void SlotsToArray(ParseContext& context, size_t count) {
  GeneralInfo& info = context.info;
  count = ChainToArray(context, info.Slots, count);
  SlotRecord* array = info.Slots;
  // Each player takes the first slot of its id.
  for (PlayerRecord* player = info.Players; player != nullptr; player = player->Next) {
    for (size_t k = 0; k < count; ++k) {
      if (array[k].PlayerID == player->PlayerID) {
        player->Slot = &array[k];
        array[k].Player = player;
        break;
      }
    }
  }
}

// After an error the players and slots read so far stay in file order, neither sorted nor
// linked, but as arrays of PlayerCount and SlotRecordCount records like those of a whole record:
// a caller may index them. PlayerCount stays -1 when the error came before its field was read.
void KeepAsRead(ParseContext& context, size_t playerCount) {
  GeneralInfo& info = context.info;
  if (info.PlayerCount >= 0) {
    info.PlayerCount = static_cast<int32_t>(ChainToArray(context, info.Players, playerCount));
  }
  const size_t slotCount = static_cast<size_t>(std::max(info.SlotRecordCount, 0));
  info.SlotRecordCount = static_cast<int32_t>(ChainToArray(context, info.Slots, slotCount));
}

void ReadGameStart(ByteReader& reader, ParseContext& context, size_t& playerCount) {
  GeneralInfo& info = context.info;
  PlayerRecord** playerTail = &info.Players;
  const auto addPlayer = [&](PlayerRecord* player) {
    *playerTail = player;
    playerTail = &player->Next;
    ++playerCount;
  };

  LogStep(context.log, 1);
  addPlayer(ReadPlayer(reader, context));
  const char* text = nullptr;
  size_t length = 0;
  Need(reader.Text(text, length));
  info.GameName = Name(context, text, length);

  const ReplayFormat& format = context.format;
  LogStep(context.log, 2);
  if (format.reforged) {
    // From 1.32 a second text follows the game name (empty for most games, the password of a
    // private one: "hunter2" in w3gjs/132_reforged_hunter2_privatestring.w3g); older versions
    // write the single zero byte of an empty one.
    const char* second = nullptr;
    size_t secondLength = 0;
    Need(reader.Text(second, secondLength));
  } else {
    Need(reader.Skip(1));
  }
  const char* encoded = nullptr;
  size_t encodedLength = 0;
  Need(reader.Text(encoded, encodedLength));
  const std::string decoded = DecodeSettingsString(encoded, encodedLength);
  ReadSettings(decoded, encoded, encodedLength, info);

  LogStep(context.log, 3);
  ReadMapAndCreator(decoded, context);

  LogStep(context.log, 4);
  uint32_t playerCountField = 0;
  uint8_t privateGame = 0;
  Need(reader.U32(playerCountField) && reader.U8(info.GameType) && reader.U8(privateGame) &&
       reader.U16(info.ExtraWord) && reader.U32(info.ExtraDword));
  info.PlayerCount = static_cast<int32_t>(playerCountField);
  info.PrivateGame = privateGame != 0 ? 1 : 0;

  LogStep(context.log, 5);
  while (reader.Has(1) && *reader.current() == kFurtherPlayer) {
    // Every entry text looks its player up by id among these entries: their number bounds that
    // work (see VANTREL_MAX_PLAYER_ENTRIES).
    if (playerCount >= VANTREL_MAX_PLAYER_ENTRIES) throw CError(kTooManyPlayers);
    addPlayer(ReadPlayer(reader, context));
    Need(reader.Skip(4));
  }

  // The full account names by player id, from the account records; empty for none.
  std::array<std::string_view, 256> fullNames{};
  if (format.reforged) {
    // From 1.32 records of their own stand between the players and the slot table: an id (0x39,
    // from 2.0.2 0x38), a subtype, a 32-bit length and that many bytes (the players' account
    // data, seen in w3gjs/132_reforged_metadata_ghostplayer.w3g and 200_2.0.2-Melee.w3g).
    // Subtype 3 holds the full account names (see account_records.h); the others (4 skins, 5
    // further data) are stepped over. The records are taken in file order, so the last name of
    // an id stands: the repeated records of real replays (an observer's in
    // w3gjs/200_retrainingissues.w3g) give the same name each time.
    while (reader.Has(1) && (*reader.current() == 0x39 || *reader.current() == 0x38)) {
      uint8_t id = 0, subtype = 0;
      uint32_t length = 0;
      Need(reader.U8(id) && reader.U8(subtype) && reader.U32(length) && reader.Has(length));
      const uint8_t* body = reader.current();
      reader.Skip(length);
      if (id == 0x38) context.format.shiftedActions = true;
      if (subtype == kAccountNames) {
        for (const AccountName& account : ReadAccountNames(body, length))
          fullNames[account.playerId] = account.name;
      }
    }
  }

  LogStep(context.log, 6);
  uint8_t recordId = 0;
  Need(reader.U8(recordId));
  if (recordId != kStartRecord) throw CError(kNoStartRecord);
  uint16_t sizeOfData = 0;
  Need(reader.U16(sizeOfData));
  const size_t recordStart = reader.position();
  uint8_t slotCount = 0;
  Need(reader.U8(slotCount));
  info.SlotRecordCount = 0;
  SlotRecord** slotTail = &info.Slots;
  for (uint8_t i = 0; i < slotCount; ++i) {
    auto* slot = context.pool.New<SlotRecord>();
    uint8_t computer = 0;
    Need(reader.U8(slot->PlayerID) && reader.U8(slot->DownloadStatus) &&
         reader.U8(slot->SlotStatus) && reader.U8(computer) && reader.U8(slot->TeamNumber) &&
         reader.U8(slot->ColorNumber) && reader.U8(slot->Race) && reader.U8(slot->AIStrength) &&
         reader.U8(slot->PlayerHandicap));
    slot->IsHuman = computer == 0 ? 1 : 0;
    *slotTail = slot;
    slotTail = &slot->Next;
    info.SlotRecordCount = i + 1;
  }
  Need(reader.U32(info.RandomSeed) && reader.U8(info.SelectMode) && reader.U8(info.StartSpotCount));
  if (sizeOfData != reader.position() - recordStart) throw CError(kSizeMismatch);

  PlayersToArray(context, playerCount);
  // The names go to the final records, once the slot table has been read whole.
  GiveFullNames(context, fullNames);
  SlotsToArray(context, slotCount);
}

}  // namespace

void ParseGameStart(ByteReader& reader, ParseContext& context) {
  size_t playerCount = 0;
  try {
    ReadGameStart(reader, context, playerCount);
  } catch (const CMemoryError&) {
    throw;
  } catch (const CError&) {
    KeepAsRead(context, playerCount);
    throw;
  }
}

}  // namespace vantrel
