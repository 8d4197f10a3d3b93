#include "services/standalone_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "support/corpus.h"
#include "support/mpq_writer.h"
#include "support/replay_writer.h"
#include "support/temp_dir.h"

namespace {

using testsupport::BuildReplay;
using testsupport::Bytes;
using testsupport::MakeBlocks;
using testsupport::ReplayHeader;
using testsupport::TempDir;
using testsupport::WriteReplay;

// A game's decompressed bytes that do not repeat much.
Bytes Game(size_t size) {
  return testsupport::PatternBytes(size, 7);
}

StandaloneReadResult ReadBytes(const Bytes& file, bool keepPartial = false) {
  TempDir dir;
  return ReadReplayFile(dir.Write("r.w3g", file), keepPartial);
}

StandaloneReadResult CheckBytes(const Bytes& file) {
  TempDir dir;
  return CheckReplayFile(dir.Write("r.w3g", file));
}

TEST(StandaloneReader, ReadsHeaderValuesAndEveryBlock) {
  const Bytes game = Game(20000);
  ReplayHeader header;
  header.gameVersion = 26;
  header.buildNumber = 6059;
  header.replayLength = 754321;
  const Bytes file = BuildReplay(game, header);
  const StandaloneReadResult read = ReadBytes(file);
  ASSERT_NE(read.replay, nullptr) << read.report;
  EXPECT_EQ(read.replay->GameVersion, 26u);
  EXPECT_EQ(read.replay->ReplayLength, 754321u);
  EXPECT_EQ(0, std::memcmp(read.replay->HeaderBytes, file.data(), 68));
  ASSERT_EQ(read.replay->Data.size(), game.size());
  EXPECT_TRUE(std::equal(game.begin(), game.end(), read.replay->Data.begin()));
}

TEST(StandaloneReader, HeaderFormsAndLayouts) {
  struct Case {
    const char* name;
    uint32_t headerVersion;
    uint32_t gameVersion;
    uint16_t build;
    bool wideBlocks;
  };
  const Case cases[] = {
      // Form 0: a 16-bit version in a 16-byte sub-header; blocks from offset 64.
      {"form 0", 0, 10, 4531, false},
      // Versions the parser refuses are read here.
      {"version 13", 1, 13, 4531, false},
      {"1.32 blocks of 12-byte headers", 1, 10032, 6105, true},
      {"2.0", 1, 10100, 6115, true},
  };
  for (const Case& c : cases) {
    const Bytes game = Game(9000);
    ReplayHeader header;
    header.headerVersion = c.headerVersion;
    header.gameVersion = c.gameVersion;
    header.buildNumber = c.build;
    header.wideBlocks = c.wideBlocks;
    const StandaloneReadResult read = ReadBytes(BuildReplay(game, header));
    ASSERT_NE(read.replay, nullptr) << c.name << ": " << read.report;
    EXPECT_EQ(read.replay->GameVersion, c.gameVersion) << c.name;
    EXPECT_EQ(read.replay->BuildNumber, c.build) << c.name;
    EXPECT_TRUE(std::equal(game.begin(), game.end(), read.replay->Data.begin())) << c.name;
  }
}

TEST(StandaloneReader, ABlockLargerThanTheWorkBufferAndFinishedStreams) {
  // Stored without compression, 9000 bytes of game take more than 9000 bytes.
  const Bytes game = Game(9000);
  testsupport::Block stored{testsupport::DeflateFlushed(game, 0)};
  stored.compressedLength = static_cast<uint32_t>(stored.compressed.size());
  stored.decompressedLength = 9000;
  ASSERT_GT(stored.compressedLength, 9000u);
  testsupport::Block finished{testsupport::DeflateFinished(game)};
  finished.compressedLength = static_cast<uint32_t>(finished.compressed.size());
  finished.decompressedLength = 9000;
  const StandaloneReadResult read = ReadBytes(WriteReplay({}, {stored, finished}, 18000));
  ASSERT_NE(read.replay, nullptr) << read.report;
  EXPECT_TRUE(std::equal(game.begin(), game.end(), read.replay->Data.begin()));
  EXPECT_TRUE(std::equal(game.begin(), game.end(), read.replay->Data.begin() + 9000));
}

TEST(StandaloneReader, ABlockThatYieldsLessThanItsHeaderSaysIsAccepted) {
  const Bytes game = Game(5000);
  testsupport::Block block{testsupport::DeflateFlushed(game)};
  block.compressedLength = static_cast<uint32_t>(block.compressed.size());
  block.decompressedLength = 8192;
  const StandaloneReadResult read = ReadBytes(WriteReplay({}, {block}, 8192));
  ASSERT_NE(read.replay, nullptr) << read.report;
  EXPECT_TRUE(std::equal(game.begin(), game.end(), read.replay->Data.begin()));
  EXPECT_EQ(read.replay->Data[5000], 0);
}

TEST(StandaloneReader, AWrappedReplayIsFoundBehindItsWrapper) {
  const Bytes game = Game(3000);
  Bytes file = {'G', 'R', 'B', 'N', 1, 2, 3, 4, 5};
  const Bytes replay = BuildReplay(game, {});
  file.insert(file.end(), replay.begin(), replay.end());
  const StandaloneReadResult read = ReadBytes(file);
  ASSERT_NE(read.replay, nullptr) << read.report;
  EXPECT_EQ(0, std::memcmp(read.replay->HeaderBytes, replay.data(), 68));
  EXPECT_TRUE(std::equal(game.begin(), game.end(), read.replay->Data.begin()));
}

TEST(StandaloneReader, RefusesWhatDoesNotReadAndInflateCompletely) {
  const Bytes good = BuildReplay(Game(20000), {});
  auto with = [&](auto change) {
    Bytes file = good;
    change(file);
    return file;
  };
  const size_t secondHeader = 68 + 8 + (good[68] | good[69] << 8);
  ReplayHeader biggerHeader;
  biggerHeader.headerSize = 72;
  ReplayHeader hugeSize;
  hugeSize.decompressedSize = 0xFFFFFFF0;
  // 1,000 empty wide block headers (12,000 bytes) announcing 100 MB: their sizes could hold it,
  // but deflate makes at most 1032 bytes of each byte there is. Refused before anything is
  // allocated, not read block by block into an allocation of the size announced.
  ReplayHeader manyEmptyBlocks;
  manyEmptyBlocks.gameVersion = 10032;
  manyEmptyBlocks.buildNumber = 6105;
  manyEmptyBlocks.wideBlocks = true;
  manyEmptyBlocks.decompressedSize = 100u << 20;
  manyEmptyBlocks.blockCount = 1000;
  Bytes emptyBlocks = BuildReplay(Game(100), manyEmptyBlocks);
  emptyBlocks.resize(68);
  emptyBlocks.resize(68 + 12000, 0);
  struct Case {
    const char* name;
    Bytes file;
    const char* report;  // a part of the diagnostic line
    bool header;         // the file opens as a replay header all the same
    ReadFailure failure;
    uint64_t value;  // what the failure names
  };
  const Case cases[] = {
      {"shorter than 68 bytes", Bytes(good.begin(), good.begin() + 67), "67\n68\n", false,
       ReadFailure::ShortHeader, 0},
      {"another magic text", with([](Bytes& f) { f[0] = 'w'; }), "Header string mismatch", false,
       ReadFailure::NotAReplay, 0},
      {"header version 2", with([](Bytes& f) { f[36] = 2; }), "Unrecognized header version 2!",
       false, ReadFailure::HeaderVersion, 2},
      {"damaged block", with([](Bytes& f) { f[68 + 8 + 3] ^= 0xFF; }), "Zlib Inflate: ", true,
       ReadFailure::BadBlock, 1},
      {"header size past the real headers", BuildReplay(Game(20000), biggerHeader), "Zlib", true,
       ReadFailure::BadBlock, 1},
      {"cut inside a block", Bytes(good.begin(), good.end() - 10),
       "read_buf: the file ends inside block 3", true, ReadFailure::CutInBlock, 3},
      {"cut inside the second block header", Bytes(good.begin(), good.begin() + secondHeader + 4),
       "read: the file ends inside block 2", true, ReadFailure::CutInBlock, 2},
      {"a size no block can yield", BuildReplay(Game(100), hugeSize), "malloc", false,
       ReadFailure::Oversized, 0xFFFFFFF0},
      {"a size its bytes cannot inflate to", emptyBlocks, "malloc: the header announces", false,
       ReadFailure::Oversized, 100u << 20},
      {"a wrapper without a replay", Bytes{'G', 'R', 'B', 'N', 0, 0}, "Header string mismatch",
       false, ReadFailure::NotAReplay, 0},
  };
  for (const Case& c : cases) {
    const StandaloneReadResult read = ReadBytes(c.file);
    EXPECT_EQ(read.replay, nullptr) << c.name;
    EXPECT_NE(read.report.find(c.report), std::string::npos) << c.name << ": " << read.report;
    // What the user is told: the kind of failure and what it names.
    EXPECT_EQ(read.failure, c.failure) << c.name;
    EXPECT_EQ(read.failureValue, c.value) << c.name;
    // The check that keeps no data refuses the same files with the same words.
    const StandaloneReadResult check = CheckBytes(c.file);
    EXPECT_EQ(check.replay, nullptr) << c.name;
    EXPECT_EQ(check.report, read.report) << c.name;
    EXPECT_EQ(check.failure, read.failure) << c.name;
    EXPECT_EQ(check.failureValue, read.failureValue) << c.name;
    // The header alone: what is wrong before the blocks is refused with the same words.
    TempDir dir;
    const StandaloneReadResult header = ReadReplayHeader(dir.Write("r.w3g", c.file));
    EXPECT_EQ(header.replay != nullptr, c.header) << c.name << ": " << header.report;
    if (!c.header) {
      EXPECT_EQ(header.report, read.report) << c.name;
    }
  }
  TempDir dir;
  const StandaloneReadResult missing = ReadReplayFile(dir.File("missing.w3g"));
  EXPECT_EQ(missing.replay, nullptr);
  EXPECT_EQ(missing.report.rfind("open: ", 0), 0u) << missing.report;
  EXPECT_EQ(missing.failure, ReadFailure::CannotOpen);
  EXPECT_EQ(missing.failureValue, static_cast<uint64_t>(ENOENT));
}

TEST(StandaloneReader, TheCheckReadsEveryKindOfBlockAndKeepsOnlyTheHeader) {
  // A stored block larger than its output, a finished stream, and a flushed block that yields
  // less than its header says, after one that fills a whole block.
  const Bytes game = Game(9000);
  testsupport::Block stored{testsupport::DeflateFlushed(game, 0)};
  stored.compressedLength = static_cast<uint32_t>(stored.compressed.size());
  stored.decompressedLength = 9000;
  testsupport::Block finished{testsupport::DeflateFinished(game)};
  finished.compressedLength = static_cast<uint32_t>(finished.compressed.size());
  finished.decompressedLength = 9000;
  testsupport::Block shortBlock{testsupport::DeflateFlushed(Game(5000))};
  shortBlock.compressedLength = static_cast<uint32_t>(shortBlock.compressed.size());
  shortBlock.decompressedLength = 8192;
  ReplayHeader header;
  header.gameVersion = 26;
  header.replayLength = 754321;
  const Bytes file = WriteReplay(header, {stored, finished, shortBlock}, 18000 + 8192);
  const StandaloneReadResult read = ReadBytes(file);
  ASSERT_NE(read.replay, nullptr) << read.report;
  const StandaloneReadResult check = CheckBytes(file);
  ASSERT_NE(check.replay, nullptr) << check.report;
  EXPECT_EQ(check.replay->GameVersion, 26u);
  EXPECT_EQ(check.replay->ReplayLength, 754321u);
  EXPECT_EQ(0, std::memcmp(check.replay->HeaderBytes, read.replay->HeaderBytes, 68));
  EXPECT_TRUE(check.replay->Data.empty());
}

// Bytes that deflate cannot shrink, so that a few hundred blocks make a large file.
Bytes Noise(size_t size, uint32_t seed) {
  Bytes bytes(size);
  uint32_t state = seed * 2654435761u + 1;
  for (uint8_t& byte : bytes) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    byte = static_cast<uint8_t>(state);
  }
  return bytes;
}

testsupport::Block FlushedBlock(const Bytes& compressed, uint32_t decompressedLength) {
  testsupport::Block block{compressed};
  block.compressedLength = static_cast<uint32_t>(compressed.size());
  block.decompressedLength = decompressedLength;
  return block;
}

// A check of a large file inflates the two halves of its blocks at once; it answers as the read
// of every block in order does, whichever half holds a fault.
TEST(StandaloneReader, TheCheckOfALargeFileAnswersAsTheReadInOrder) {
  const Bytes game = Noise(40 * 8192, 1);
  const std::vector<testsupport::Block> blocks = MakeBlocks(game);
  const size_t last = blocks.size() - 1;
  const auto write = [&](std::vector<testsupport::Block> changed, bool cutLast) {
    Bytes file = WriteReplay({}, changed, static_cast<uint32_t>(game.size()));
    if (cutLast) file.resize(file.size() - 10);
    return file;
  };
  const auto damaged = [&](std::initializer_list<size_t> which) {
    std::vector<testsupport::Block> changed = blocks;
    for (size_t index : which)
      changed[index].compressed[3] ^= 0xFF;
    return changed;
  };

  // A block that yields less than its header says, early in the first half, and a last block
  // that is whole for the 6,000 bytes it holds and damaged after them. Read in order, the last
  // block is asked for all 8,192 bytes it announces, and fails; had the second half started
  // from what the headers announce, it would have been asked for 5,000 and passed.
  const Bytes shortGame = Noise(5000, 2);
  std::vector<testsupport::Block> shortFirst{
      FlushedBlock(testsupport::DeflateFlushed(shortGame), 8192)};
  const Bytes fillers = Noise(38 * 8192, 3);
  for (const testsupport::Block& block : MakeBlocks(fillers))
    shortFirst.push_back(block);
  Bytes lastBlock = testsupport::DeflateFlushed(Noise(6000, 4));
  lastBlock.push_back(0x06);  // a deflate block of the reserved type 3
  shortFirst.push_back(FlushedBlock(lastBlock, 8192));
  const Bytes shortFile =
      WriteReplay({}, shortFirst, static_cast<uint32_t>(5000 + fillers.size() + 8192));

  struct Case {
    const char* name;
    Bytes file;
    const char* report;  // a part of the diagnostic line; null: read whole
    uint64_t block;      // the block the user is told of, counted from 1
  };
  const Case cases[] = {
      {"whole", write(blocks, false), nullptr, 0},
      {"a damaged block in the first half", write(damaged({1}), false), "Zlib Inflate: ", 2},
      {"a damaged block in the second half", write(damaged({last - 1}), false),
       "Zlib Inflate: ", last},
      {"cut inside the last block", write(blocks, true), "read_buf: the file ends inside block 40",
       40},
      {"a damaged block before the cut", write(damaged({1}), true), "Zlib Inflate: ", 2},
      {"a damaged block late before the cut", write(damaged({last - 1}), true),
       "Zlib Inflate: ", last},
      {"the halves meet after a short block", shortFile, "Zlib Inflate: ", 40},
  };
  for (const Case& c : cases) {
    ASSERT_GE(c.file.size(), kCheckSplitBytes) << c.name;
    const StandaloneReadResult read = ReadBytes(c.file);
    const StandaloneReadResult check = CheckBytes(c.file);
    if (c.report == nullptr) {
      EXPECT_NE(read.replay, nullptr) << c.name << ": " << read.report;
      EXPECT_NE(check.replay, nullptr) << c.name << ": " << check.report;
      continue;
    }
    EXPECT_EQ(read.replay, nullptr) << c.name;
    EXPECT_NE(read.report.find(c.report), std::string::npos) << c.name << ": " << read.report;
    EXPECT_EQ(check.replay, nullptr) << c.name;
    EXPECT_EQ(check.report, read.report) << c.name;
    // Whichever half found it, the user is told of the same block.
    EXPECT_EQ(read.failureValue, c.block) << c.name;
    EXPECT_EQ(check.failure, read.failure) << c.name;
    EXPECT_EQ(check.failureValue, c.block) << c.name;
  }
}

// A file longer than what is read in one piece (here a replay followed by zeros) is read block
// by block, with the same results.
TEST(StandaloneReader, ALongFileIsReadBlockByBlock) {
  const Bytes game = Noise(40 * 8192, 5);
  const Bytes good = BuildReplay(game, {});
  Bytes damaged = good;
  damaged[68 + 8] ^= 0xFF;  // the first block's zlib header
  for (const auto& [file, whole] : {std::pair{good, true}, std::pair{damaged, false}}) {
    TempDir dir;
    const std::string short_ = dir.Write("short.w3g", file);
    const std::string long_ = dir.Write("long.w3g", file);
    std::filesystem::resize_file(long_, kWholeReadBytes + 4096);  // a sparse tail
    const StandaloneReadResult expected = ReadReplayFile(short_);
    const StandaloneReadResult read = ReadReplayFile(long_);
    const StandaloneReadResult check = CheckReplayFile(long_);
    ASSERT_EQ(expected.replay != nullptr, whole) << expected.report;
    EXPECT_EQ(read.report, expected.report);
    EXPECT_EQ(check.report, expected.report);
    ASSERT_EQ(read.replay != nullptr, whole);
    EXPECT_EQ(check.replay != nullptr, whole);
    if (whole) {
      EXPECT_EQ(read.replay->Data, expected.replay->Data);
    }
  }
}

TEST(StandaloneReader, KeepPartialGivesWhatWasReadBeforeTheCut) {
  const Bytes game = Game(20000);
  const Bytes good = BuildReplay(game, {});
  const Bytes cut(good.begin(), good.end() - 10);
  EXPECT_EQ(ReadBytes(cut).replay, nullptr);
  const StandaloneReadResult read = ReadBytes(cut, true);
  ASSERT_NE(read.replay, nullptr);
  EXPECT_TRUE(std::equal(game.begin(), game.begin() + 2 * 8192, read.replay->Data.begin()));
}

class CorpusStandaloneReader : public ::testing::TestWithParam<testsupport::CorpusReplay> {};

TEST_P(CorpusStandaloneReader, ReadsTheHeaderAnIndependentReaderFound) {
  const testsupport::CorpusReplay& replay = GetParam();
  if (replay.path.empty()) GTEST_SKIP() << "the corpus folder is absent (set QUORVEL_CORPUS)";
  const StandaloneReadResult read = ReadReplayFile(replay.path);
  ASSERT_NE(read.replay, nullptr) << read.report;
  EXPECT_EQ(read.replay->GameVersion, replay.gameVersion);
  EXPECT_EQ(read.replay->ReplayLength, replay.lengthMs);
  EXPECT_EQ(read.replay->BuildNumber, replay.build);
  // The header alone reads the same values.
  const StandaloneReadResult header = ReadReplayHeader(replay.path);
  ASSERT_NE(header.replay, nullptr) << header.report;
  EXPECT_EQ(0, std::memcmp(header.replay->HeaderBytes, read.replay->HeaderBytes,
                           StandaloneReplay::kHeaderBytes));
  EXPECT_TRUE(header.replay->Data.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, CorpusStandaloneReader,
    ::testing::ValuesIn(testsupport::OrAbsentRow(testsupport::CorpusReplays())),
    [](const auto& info) { return testsupport::CorpusTestName(info.param); });

}  // namespace
