// The action walk over real replays, opened as the program opens them (the real libvantrel.so
// and the built-in game data), checked against what another parser (peer-w3gjs/ of the corpus)
// found in the same files.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "gamedata/mpq_binding.h"
#include "gamedata/mpq_data_reader.h"
#include "services/action_walk.h"
#include "services/replay_context.h"
#include "support/corpus.h"
#include "support/recording_prompter.h"

namespace {

const std::string kLibrary = std::string(QUORVEL_PROGRAM_DIR) + "/libvantrel.so";
const std::string kDataDir = std::string(QUORVEL_PROGRAM_DIR) + "/ParserData";

// The other parser's name of a chat mode, as ours names it.
std::string ModeOf(const std::string& peerMode) {
  if (peerMode == "All") return "to all";
  if (peerMode == "Team" || peerMode == "Allies") return "to allies";
  if (peerMode == "Observers") return "to obs";
  return "to specific player";
}

// What the other parser found in the corpus replay `file`.
void ReadPeer(const std::string& file, nlohmann::json& peer) {
  std::string peerFile = file;
  peerFile.replace(peerFile.find('/'), 1, "__");
  std::ifstream in(testsupport::CorpusDir() + "/peer-w3gjs/" + peerFile + ".json");
  ASSERT_TRUE(in) << "no record of the other parser for " << file;
  peer = nlohmann::json::parse(in);
}

class ActionWalkCorpus : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (testsupport::CorpusDir().empty()) GTEST_SKIP() << "no corpus folder (../shared/corpus)";
    ASSERT_TRUE(std::filesystem::is_regular_file(kDataDir + "/war3Patch.mpq"))
        << "the built-in game data is not built in " << kDataDir;
    reader_ = std::make_unique<TMPQDataReader>(DataReaderInfo{nullptr, kDataDir.c_str(), nullptr});
    ASSERT_TRUE(MpqLibraryBound()) << "StormLib is not installed";
    ASSERT_EQ(reader_->ReadStandardData(), MpqOk) << reader_->ErrorFile;
    context_.Property = std::make_shared<QUORVEL_PROPERTY>();
    context_.Prompts = &prompter_;
    context_.DataReader = reader_.get();
    ASSERT_EQ(LoadParserLibrary(context_, kLibrary), ParserLoadResult::Loaded);
  }
  void TearDown() override {
    UnloadParserLibrary(context_);
    reader_.reset();
  }

  testsupport::RecordingPrompter prompter_;
  TQuorvel_Is_Here context_;
  std::unique_ptr<TMPQDataReader> reader_;
};

TEST_P(ActionWalkCorpus, ChatHeroesAndTextsAgreeWithAnotherParser) {
  const std::string file = GetParam();
  const std::string path = testsupport::CorpusDir() + "/" + file;
  ASSERT_TRUE(FullOpen(context_, path)) << path;
  ASSERT_FALSE(context_.ParseFailed);
  const ActionWalkNames names{context_.ParserModule->Get<ValueToStrFunc>("ChatModeToStr"),
                              context_.ParserModule->Get<GetItemNameByIDFunc>("GetItemNameByID")};
  ASSERT_NE(names.chatModeToStr, nullptr);
  ASSERT_NE(names.itemName, nullptr);
  const ActionWalk walk = WalkActions(*context_.Info, names);

  nlohmann::json peer;
  ASSERT_NO_FATAL_FAILURE(ReadPeer(file, peer));

  // Every chat message, in order, with its speaker and mode; the leaves come between them. A
  // player without a name speaks under the name every page gives them.
  std::map<int, std::string> playerNames;
  for (int32_t i = 0; i < context_.Info->PlayerCount; ++i) {
    const PlayerRecord& player = context_.Info->Players[i];
    playerNames[player.PlayerID] = player.PlayerName[0] != '\0'
                                       ? player.PlayerName
                                       : "Игрок " + std::to_string(player.PlayerID);
  }
  std::vector<std::string> chat;
  for (std::string_view line : walk.chatLines) {
    if (!line.ends_with(" left game...")) chat.emplace_back(line);
  }
  ASSERT_EQ(chat.size(), peer["chat"].size());
  for (size_t i = 0; i < chat.size(); ++i) {
    const nlohmann::json& message = peer["chat"][i];
    const std::string mode = ModeOf(message["mode"]);
    const std::string tail = (mode.size() < 9 ? std::string(9 - mode.size(), ' ') : "") + mode +
                             " > " + message["message"].get<std::string>();
    EXPECT_TRUE(chat[i].ends_with(tail)) << chat[i] << "\nexpected to end in\n" << tail;
    // The speaker's name between the brackets, padded with spaces only.
    const std::string name = playerNames[message["playerId"].get<int>()];
    const size_t open = chat[i].find('[', 1);
    const size_t start = chat[i].find_first_not_of(' ', open + 1);
    ASSERT_NE(start, std::string::npos) << chat[i];
    EXPECT_EQ(chat[i].compare(start, name.size(), name), 0) << chat[i] << " from " << name;
    const size_t close = chat[i].find_first_not_of(' ', start + name.size());
    EXPECT_EQ(chat[i][close], ']') << chat[i] << " from " << name;
    const int64_t ms = message["timeMs"];
    char time[32];
    std::snprintf(time, sizeof time, "[%02d:%02d:%02d]", static_cast<int>(ms / 3600000),
                  static_cast<int>(ms / 60000 % 60), static_cast<int>(ms / 1000 % 60));
    EXPECT_TRUE(chat[i].starts_with(time)) << chat[i] << " at " << ms << " ms";
  }

  // The different heroes each player summoned.
  for (const nlohmann::json& player : peer["players"]) {
    std::set<std::string> theirs;
    for (const nlohmann::json& hero : player["heroes"])
      theirs.insert(hero.get<std::string>());
    std::set<std::string> ours;
    for (const CountedObject& hero : walk.Tally(player["id"].get<uint8_t>()).heroes.items()) {
      ours.insert(hero.id);
    }
    EXPECT_EQ(ours, theirs) << "heroes of player " << player["id"];
  }

  // The strip charts the players of the game and nobody else, and the texts are all copied.
  std::set<std::string> charted(walk.strip.names.begin(), walk.strip.names.end());
  std::set<std::string> players;
  for (const nlohmann::json& player : peer["players"]) {
    const std::string name = player["name"];
    players.insert(!name.empty() ? name : "Игрок " + std::to_string(player["id"].get<int>()));
  }
  EXPECT_EQ(charted, players);
  EXPECT_EQ(static_cast<int32_t>(walk.actionTexts.size()), context_.ActionLineCount);
}

TEST_P(ActionWalkCorpus, BuildingsAreThoseTheLibraryFiled) {
  const std::string file = GetParam();
  ASSERT_TRUE(FullOpen(context_, testsupport::CorpusDir() + "/" + file)) << file;
  const ActionWalk walk = WalkActions(*context_.Info, ActionWalkNames{});
  nlohmann::json peer;
  ASSERT_NO_FATAL_FAILURE(ReadPeer(file, peer));

  // The buildings of each player, for the tree and the strip: those the library filed, the
  // haunted gold mines among them (ordered on their gold mines), as many as the other parser
  // counts.
  for (int32_t i = 0; i < context_.Info->PlayerCount; ++i) {
    const PlayerRecord& player = context_.Info->Players[i];
    std::map<std::string, int> filed, counted;
    for (const EventNode* node = player.Buildings; node != nullptr; node = node->Next)
      ++filed[static_cast<const AbilityData*>(node->Fields)->ItemID];
    for (const CountedObject& building : walk.Tally(player.PlayerID).buildings.items())
      counted[building.id] = building.count;
    EXPECT_EQ(counted, filed) << "buildings of player " << int{player.PlayerID};
  }
  for (const nlohmann::json& player : peer["players"]) {
    const int mines = player["buildings"].value("ugol", 0);
    EXPECT_EQ(walk.Tally(player["id"].get<uint8_t>()).buildings.CountOf("ugol"), mines)
        << "haunted gold mines of player " << player["id"];
  }
}

INSTANTIATE_TEST_SUITE_P(Replays, ActionWalkCorpus,
                         ::testing::Values("fornever-w3gparser/1.18.w3g", "w3gjs/126_999.w3g",
                                           "fornever-w3gparser/1.21-ffa.w3g",
                                           "w3gjs/126_standard_126.w3g",
                                           "w3gjs/200_148249993_Edo_Leon_Tidehunters_12.w3g"),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
