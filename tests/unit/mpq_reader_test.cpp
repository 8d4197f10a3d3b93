// The archive library binding and the archive reads of the game data reader, on archives written
// by StormLib's create functions and on real map files.
#include <dlfcn.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "gamedata/log.h"
#include "gamedata/memory_manager.h"
#include "gamedata/mpq_binding.h"
#include "gamedata/mpq_data_reader.h"
#include "gamedata/profile_text.h"
#include "support/corpus.h"
#include "support/mpq_writer.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

using testsupport::LogMessages;

using testsupport::ScopedEnv;

namespace fs = std::filesystem;
using testsupport::Bytes;
using testsupport::MpqMember;
using testsupport::PatternBytes;
using testsupport::WriteMpq;

// Alias of the reader's image buffer size; the image tests use it both as the largest member that
// reads whole and as the length of the zero-fill check.
constexpr size_t kImageBufferSize = TMPQDataReader::kImageBufferSize;

// Copies the characters of `text` with no terminator, so a member written from it and the bytes
// read back compare at the same length.
Bytes TextBytes(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

// Copies the first `size` bytes of the reader's image buffer; nothing here checks `size`, so
// callers keep it at or below kImageBufferSize.
Bytes ImageBufferBytes(const TMPQDataReader& reader, size_t size) {
  return Bytes(reader.ImageBuffer.get(), reader.ImageBuffer.get() + size);
}

// Scans byte by byte and stops at the first non-zero; a size of 0 gives true.
bool AllZero(const uint8_t* bytes, size_t size) {
  for (size_t i = 0; i < size; ++i)
    if (bytes[i] != 0) return false;
  return true;
}

// Records the profile events it hears, one text per event.
class RecordingConsumer : public ProfileConsumer {
 public:
  // Sections are stored as "[id]" and pairs as "key=value" in one vector, so the tests can check
  // both kinds and the order the reader delivered them in with a single comparison.
  void Section(const char* id) override { events.push_back(std::string("[") + id + "]"); }
  void Pair(const char* key, const char* value) override {
    events.push_back(std::string(key) + "=" + value);
  }
  std::vector<std::string> events;
};

// A stand-in for the texture decoder: remembers what it was given and answers a marker.
struct DecoderCall {
  // Pointer the reader last handed to the decoder; the image tests compare it with the reader's
  // own buffer.
  const uint8_t* data = nullptr;
  // Number of decoder calls since SetUp reset the record, so a test can show the decoder was
  // skipped.
  int calls = 0;
};
// Global because the decoder is a plain function pointer with no context argument; SetUp clears it
// before each test.
DecoderCall gDecoderCall;
// Only its address is used: the decoder returns it, and tests compare the bitmap out-parameter
// with &gBitmapMarker to show the decoder's result reached the caller.
BlpBitmap* gBitmapMarker;
// Has the decoder's signature, so a test can assign it to ParseBlpData; it records the call and
// returns the marker's address instead of decoding.
BlpBitmap** RecordingDecoder(const uint8_t* data) {
  gDecoderCall.data = data;
  ++gDecoderCall.calls;
  return &gBitmapMarker;
}

// Makes the module unbound whatever an earlier test left behind: destroying any binding
// unbinds the module.
void ResetBinding() {
  // The object lives until the closing brace, and its destruction there is the whole point of the
  // function.
  SFMPQAPIMODULE reset;
}

// A reader with a log, a game folder of its own and this module bound to StormLib.
class MpqReaderTest : public testing::Test {
 protected:
  // The module is unbound first, so a binding left over by an earlier test cannot make
  // MpqLibraryBound pass on its own; the fresh binding then sees the variable that library_ has
  // already cleared.
  void SetUp() override {
    ResetBinding();
    binding_ = std::make_unique<SFMPQAPIMODULE>();
    // A failed assertion here ends the test before it runs, and the message names the library that
    // could not be bound.
    ASSERT_TRUE(MpqLibraryBound()) << "StormLib (" << kMpqLibraryName << ") is not installed";
    fs::create_directories(GameDir());
    // The log lives in this test's temp folder, so Messages() sees only lines written during this
    // test.
    logPath_ = dir_.File("quorvel.log");
    log_ = std::make_unique<CLog>(logPath_.c_str());
    reader_.Log = log_.get();
    // The trailing slash is needed because the reader appends archive names straight onto
    // GamePath, as the expected paths in the missing-archive test show.
    reader_.GamePath = GameDir() + "/";
    // Clears the decoder record so call counts start at zero for each test.
    gDecoderCall = DecoderCall{};
  }

  // The reader's archives are closed while the binding that opened them is there.
  void TearDown() override {
    // binding_ is reset here, not left to member destruction, so the module is unbound when the
    // test ends; CloseArchives has to come before that reset.
    reader_.CloseArchives();
    binding_.reset();
  }

  // Has no trailing slash, so every caller adds its own "/".
  std::string GameDir() const { return dir_.File("game"); }

  // Writes the archive `name` into the game folder.
  void WriteArchive(const std::string& name, const std::vector<MpqMember>& members) {
    // Writing an archive of the same name again replaces it; tests use this to give one archive
    // other members after WriteStandardArchives.
    WriteMpq(GameDir() + "/" + name, members);
  }

  // Writes the four standard archives, each holding `members`.
  void WriteStandardArchives(const std::vector<MpqMember>& members = {}) {
    // With the default empty list, each archive is written with no members but still opens, so
    // only the archives a test refills hold anything.
    for (const char* name : {"war3Patch.mpq", "war3xlocal.mpq", "war3x.mpq", "war3.mpq"})
      WriteArchive(name, members);
  }

  // Opens an archive file as the map archive.
  void OpenMap(const std::string& path) {
    // An ASSERT in a void helper returns from the helper only, so a failed map open does not stop
    // the calling test on its own.
    ASSERT_TRUE(SFMPQAPIMODULE::SFileOpenArchive(path.c_str(), 0, 0, &reader_.MapArchive)) << path;
  }

  // Reads the log file again on each call, so it reflects every line written up to that moment.
  std::vector<std::string> Messages() const { return LogMessages(logPath_); }

  testsupport::TempDir dir_;
  // Constructed before SetUp, so the library variable is cleared for the whole test and the
  // default library name is what binds; the variable is restored when the fixture is destroyed.
  ScopedEnv library_{kMpqLibraryVariable, nullptr};
  // Held in a unique_ptr so a test can destroy the fixture's binding partway through and make
  // another one.
  std::unique_ptr<SFMPQAPIMODULE> binding_;
  std::string logPath_;
  std::unique_ptr<CLog> log_;
  TMPQDataReader reader_;
};

// --- The binding -------------------------------------------------------------------------------

TEST_F(MpqReaderTest, MissingLibraryLeavesTheModuleUnboundAndEveryReadFails) {
  // The archives are written while the library is still bound; the reads below fail because the
  // module is unbound, not because the member is missing.
  WriteStandardArchives({{"Units\\UnitData.slk", TextBytes("ID;PWXL;N;E\r\n")}});
  // The fixture's binding is dropped so the one made below, under the bad variable, is the only
  // binding.
  binding_.reset();
  {
    // The variable points at a file that does not exist; the binding built on the next line reads
    // it and fails to load.
    ScopedEnv missing(kMpqLibraryVariable, dir_.File("no-such-library.so.9").c_str());
    SFMPQAPIMODULE binding;
    EXPECT_FALSE(MpqLibraryBound());
    EXPECT_FALSE(SFMPQAPIMODULE::IsBound());

    // The check reports the missing library and writes exactly one log line.
    EXPECT_EQ(reader_.CheckMpqLibrary(), MpqNoLibrary);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Cant init MPQ library.\n"});

    // With the module unbound, opening leaves every archive handle null.
    reader_.OpenStandardArchives();
    EXPECT_EQ(reader_.PatchArchive, nullptr);
    EXPECT_EQ(reader_.BaseArchive, nullptr);
    TCustomMemoryManager memory;
    // Reading from a null archive returns MpqFileMissing with no bytes, instead of calling into
    // the absent library.
    const MpqTableFile table =
        reader_.ReadTableFile(reader_.PatchArchive, "Units\\UnitData.slk", memory);
    EXPECT_EQ(table.Code, MpqFileMissing);
    EXPECT_EQ(table.Bytes, nullptr);
  }
  // The default library name binds again once the variable is gone.
  binding_ = std::make_unique<SFMPQAPIMODULE>();
  // The fixture binding is back in place, so TearDown works as it does in every other test.
  EXPECT_TRUE(MpqLibraryBound());
}

TEST_F(MpqReaderTest, BoundLibraryPassesTheCheckWithoutALogLine) {
  // The check writes to the log only when it fails; success leaves the log empty.
  EXPECT_EQ(reader_.CheckMpqLibrary(), MpqOk);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(MpqReaderTest, DestroyingAnyBindingUnbindsTheModule) {
  // binding_ from SetUp is still alive, so two bindings exist at once.
  auto second = std::make_unique<SFMPQAPIMODULE>();
  EXPECT_TRUE(MpqLibraryBound());
  second.reset();
  // The module is unbound even though binding_ still exists: bindings are not counted.
  EXPECT_FALSE(MpqLibraryBound());
  // A new binding binds the module again; binding_ itself is never rebuilt in this test.
  SFMPQAPIMODULE third;
  EXPECT_TRUE(MpqLibraryBound());
}

// A library that loads but lacks the archive functions: the module counts as bound, yet every
// operation fails cleanly instead of calling through a null entry point.
TEST_F(MpqReaderTest, LibraryWithoutTheEntryPointsFailsEveryOperation) {
  // The standard archives exist, so any failure below comes from the missing entry points and not
  // from missing files.
  WriteStandardArchives();
  Dl_info info{};
  // dladdr on a zlib function gives the path of the zlib shared object already loaded in this
  // process: a library that surely loads but has none of the archive functions.
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&zlibVersion), &info), 0);
  binding_.reset();
  ScopedEnv other(kMpqLibraryVariable, info.dli_fname);
  SFMPQAPIMODULE binding;
  // Loading alone is enough for the module to report itself bound.
  ASSERT_TRUE(MpqLibraryBound());

  reader_.OpenStandardArchives();
  EXPECT_EQ(reader_.PatchArchive, nullptr);
  // One log line for each of the four standard archives that failed to open.
  EXPECT_EQ(Messages().size(), 4u);
  // The bitmap starts out non-null, so the check below shows that a failed ReadImage clears it.
  void* bitmap = &gBitmapMarker;
  EXPECT_EQ(reader_.ReadImage("war3mapMap.blp", &bitmap), MpqFileMissing);
  EXPECT_EQ(bitmap, nullptr);
}

// --- Opening the standard archives ---------------------------------------------------------------

TEST_F(MpqReaderTest, MissingLocalArchiveIsLoggedOnceAndTheOthersOpen) {
  // Each archive's copy of the member names the archive, so a mix-up of archives shows.
  const auto member = [](const char* section) {
    // Builds one archive's member list, whose single text holds a section id unique to that
    // archive.
    return std::vector<MpqMember>{{"Units\\OrcUpgradeStrings.txt", TextBytes(section)}};
  };
  WriteArchive("war3Patch.mpq", member("[Rpat]\n"));
  WriteArchive("war3x.mpq", member("[Rexp]\n"));
  WriteArchive("war3.mpq", member("[Rbas]\n"));

  // war3xlocal.mpq was never written, so its open fails while the other three succeed.
  reader_.OpenStandardArchives();

  const std::string base = GameDir() + "/";
  EXPECT_EQ(reader_.PatchArchivePath, base + "war3Patch.mpq");
  EXPECT_EQ(reader_.LocalArchivePath, base + "war3xlocal.mpq");
  EXPECT_EQ(reader_.ExpansionArchivePath, base + "war3x.mpq");
  EXPECT_EQ(reader_.BaseArchivePath, base + "war3.mpq");
  EXPECT_NE(reader_.PatchArchive, nullptr);
  EXPECT_EQ(reader_.LocalArchive, nullptr);
  EXPECT_NE(reader_.ExpansionArchive, nullptr);
  EXPECT_NE(reader_.BaseArchive, nullptr);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Cant open " + base +
                                                 "war3xlocal.mpq(SFileOpenArchive failed).\n"});

  RecordingConsumer consumer;
  // Reading from the null local handle fails as a missing file and records both the name and the
  // code.
  EXPECT_EQ(reader_.ReadTextFile(reader_.LocalArchive, "Units\\OrcUpgradeStrings.txt", consumer),
            MpqFileMissing);
  EXPECT_STREQ(reader_.ErrorFile, "Units\\OrcUpgradeStrings.txt");
  EXPECT_EQ(reader_.ErrorCode, MpqFileMissing);
  EXPECT_TRUE(consumer.events.empty());

  TCustomMemoryManager memory;
  const MpqTableFile table =
      reader_.ReadTableFile(reader_.LocalArchive, "Units\\UnitData.slk", memory);
  EXPECT_EQ(table.Code, MpqFileMissing);
  EXPECT_EQ(table.File, nullptr);
  EXPECT_STREQ(reader_.ErrorFile, "Units\\UnitData.slk");

  // The archives that opened stay usable, also after a further failed open (a map that is not
  // there).
  void* map = nullptr;
  // A failed map open leaves the out handle null and must not disturb the archives already open.
  EXPECT_FALSE(SFMPQAPIMODULE::SFileOpenArchive(dir_.File("missing.w3x").c_str(), 0, 0, &map));
  EXPECT_EQ(map, nullptr);
  // The reads run patch, expansion, base, so the recorded sections come out in that order.
  for (void* archive : {reader_.PatchArchive, reader_.ExpansionArchive, reader_.BaseArchive}) {
    EXPECT_EQ(reader_.ReadTextFile(archive, "Units\\OrcUpgradeStrings.txt", consumer), MpqOk);
  }
  EXPECT_EQ(consumer.events, (std::vector<std::string>{"[Rpat]", "[Rexp]", "[Rbas]"}));
}

TEST_F(MpqReaderTest, GameFolderComesBeforeTheDataFolder) {
  // The data folder holds the same four archive names as the game folder, but with "data" instead
  // of "game" in where.txt, so the bytes read back show which folder was used.
  const std::string dataDir = dir_.File("ParserData");
  fs::create_directories(dataDir);
  WriteStandardArchives({{"where.txt", TextBytes("game")}});
  for (const char* name : {"war3Patch.mpq", "war3xlocal.mpq", "war3x.mpq", "war3.mpq"})
    WriteMpq(dataDir + "/" + name, {{"where.txt", TextBytes("data")}});

  struct Case {
    std::string gamePath;
    std::string expected;
  };
  // With a GamePath the game folder wins; with an empty GamePath the reader falls back to
  // DataPath.
  for (const Case& c : {Case{GameDir() + "/", "game"}, Case{"", "data"}}) {
    SCOPED_TRACE(c.expected);
    // A reader of its own per case, so the fixture's reader and its archives are left alone.
    TMPQDataReader reader;
    reader.GamePath = c.gamePath;
    reader.DataPath = dataDir + "/";
    reader.OpenStandardArchives();
    TCustomMemoryManager memory;
    for (void* archive :
         {reader.PatchArchive, reader.LocalArchive, reader.ExpansionArchive, reader.BaseArchive}) {
      const MpqTableFile table = reader.ReadTableFile(archive, "where.txt", memory);
      ASSERT_EQ(table.Code, MpqOk);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(table.Bytes), table.Size), c.expected);
      // A table result holds an open file handle that the caller has to close.
      SFMPQAPIMODULE::SFileCloseFile(table.File);
    }
  }
}

// StormLib asks for write access unless told otherwise; installed archives are often read-only.
TEST_F(MpqReaderTest, ReadOnlyArchivesOpen) {
  // The effective user ID 0 can write read-only files, so the test could not tell a read-only open
  // from a read-write one.
  if (geteuid() == 0) GTEST_SKIP() << "root may write to read-only files: nothing to show";
  WriteStandardArchives({{"hello.txt", TextBytes("hello")}});
  // Each archive is set to read-only for owner, group and others.
  for (const auto& entry : fs::directory_iterator(GameDir()))
    fs::permissions(entry.path(),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  reader_.OpenStandardArchives();
  EXPECT_NE(reader_.PatchArchive, nullptr);
  EXPECT_NE(reader_.BaseArchive, nullptr);
  EXPECT_TRUE(Messages().empty());
}

// --- Table files --------------------------------------------------------------------------------

TEST_F(MpqReaderTest, TableFilesAreReadWholeIntoTheMemoryManager) {
  // Sizes range from 0 to 150000 bytes; the empty member still has to give MpqOk and a non-null
  // Bytes pointer.
  const std::vector<MpqMember> members = {
      {"Units\\UnitData.slk", PatternBytes(150000, 1)},
      {"Units\\AbilityData.slk", PatternBytes(4096, 2)},
      {"war3map.w3u", PatternBytes(1, 3)},
      {"war3mapSkin.txt", {}},
  };
  // All four archives are written first so they all open; the patch archive is then rewritten with
  // the test members.
  WriteStandardArchives();
  WriteArchive("war3Patch.mpq", members);
  reader_.OpenStandardArchives();
  ASSERT_NE(reader_.PatchArchive, nullptr);

  TCustomMemoryManager memory;
  for (const MpqMember& member : members) {
    SCOPED_TRACE(member.name);
    const MpqTableFile table =
        reader_.ReadTableFile(reader_.PatchArchive, member.name.c_str(), memory);
    ASSERT_EQ(table.Code, MpqOk);
    ASSERT_NE(table.File, nullptr);
    ASSERT_NE(table.Bytes, nullptr);
    EXPECT_EQ(Bytes(table.Bytes, table.Bytes + table.Size), member.bytes);
    // Each member's bytes must lie wholly inside the manager's first block, from Base to Base plus
    // kMemoryBlockSize.
    ASSERT_NE(memory.Blocks, nullptr);
    EXPECT_GE(table.Bytes, memory.Blocks->Base);
    EXPECT_LE(table.Bytes + table.Size,
              memory.Blocks->Base + TCustomMemoryManager::kMemoryBlockSize);
    // Each table keeps its file open until the caller closes it here; closing has to succeed.
    EXPECT_TRUE(SFMPQAPIMODULE::SFileCloseFile(table.File));
  }
  // Successful reads leave ErrorCode at 0 and ErrorFile empty.
  EXPECT_EQ(reader_.ErrorCode, 0);
  EXPECT_STREQ(reader_.ErrorFile, "");
}

// Scope 0: only the archive given is searched, even when another open archive has the member.
TEST_F(MpqReaderTest, ReadsSearchOnlyTheArchiveGiven) {
  // Every archive opens, but only the base archive holds the member.
  WriteStandardArchives();
  WriteArchive("war3.mpq", {{"Units\\NightElfUpgradeFunc.txt", TextBytes("[Renb]\n")}});
  reader_.OpenStandardArchives();
  RecordingConsumer consumer;
  // The patch archive is searched alone and does not fall back to the base archive.
  EXPECT_EQ(reader_.ReadTextFile(reader_.PatchArchive, "Units\\NightElfUpgradeFunc.txt", consumer),
            MpqFileMissing);
  EXPECT_EQ(reader_.ReadTextFile(reader_.BaseArchive, "Units\\NightElfUpgradeFunc.txt", consumer),
            MpqOk);
  EXPECT_EQ(consumer.events, std::vector<std::string>{"[Renb]"});
}

// The memory manager hands out at most one 8 MB block: a larger member fails this read only.
TEST_F(MpqReaderTest, TableFileLargerThanABlockFailsWithNoMemory) {
  // Whole is exactly one block, TooBig is one byte more, and Small comes after the failure.
  constexpr size_t kBlock = TCustomMemoryManager::kMemoryBlockSize;
  WriteStandardArchives();
  WriteArchive("war3Patch.mpq", {{"Units\\Whole.slk", PatternBytes(kBlock, 4)},
                                 {"Units\\TooBig.slk", PatternBytes(kBlock + 1, 5)},
                                 {"Units\\Small.slk", PatternBytes(10, 6)}});
  reader_.OpenStandardArchives();
  TCustomMemoryManager memory;

  // A member of exactly kMemoryBlockSize bytes still fits.
  const MpqTableFile whole =
      reader_.ReadTableFile(reader_.PatchArchive, "Units\\Whole.slk", memory);
  ASSERT_EQ(whole.Code, MpqOk);
  EXPECT_EQ(whole.Size, kBlock);
  SFMPQAPIMODULE::SFileCloseFile(whole.File);

  const MpqTableFile tooBig =
      reader_.ReadTableFile(reader_.PatchArchive, "Units\\TooBig.slk", memory);
  // A failed read returns no bytes and no open file, so the caller has nothing to close.
  EXPECT_EQ(tooBig.Code, MpqNoMemory);
  EXPECT_EQ(tooBig.Bytes, nullptr);
  EXPECT_EQ(tooBig.File, nullptr);
  EXPECT_STREQ(reader_.ErrorFile, "Units\\TooBig.slk");
  EXPECT_EQ(reader_.ErrorCode, MpqNoMemory);

  // The same manager still serves a read after a refused one.
  const MpqTableFile small =
      reader_.ReadTableFile(reader_.PatchArchive, "Units\\Small.slk", memory);
  ASSERT_EQ(small.Code, MpqOk);
  EXPECT_EQ(Bytes(small.Bytes, small.Bytes + small.Size), PatternBytes(10, 6));
  SFMPQAPIMODULE::SFileCloseFile(small.File);
}

// --- Profile text files -------------------------------------------------------------------------

TEST_F(MpqReaderTest, TextFileIsDeliveredToTheProfileConsumer) {
  // The text opens with a byte order mark, mixes CRLF and LF line ends, has a comment line and
  // ends without a newline.
  const std::string text =
      "\xEF\xBB\xBF[hfoo]\r\n"
      "Name=Footman\r\n"
      "Art=ReplaceableTextures\\CommandButtons\\BTNFootman.blp\r\n"
      "// a comment\r\n"
      "[Hpal]\n"
      "Name=Paladin";
  WriteStandardArchives();
  WriteArchive("war3Patch.mpq", {{"Units\\HumanUnitStrings.txt", TextBytes(text)}});
  reader_.OpenStandardArchives();

  RecordingConsumer consumer;
  EXPECT_EQ(reader_.ReadTextFile(reader_.PatchArchive, "Units\\HumanUnitStrings.txt", consumer),
            MpqOk);
  // The mark is gone, the comment line gives no event, both line endings split lines, and the last
  // unterminated line is still delivered.
  EXPECT_EQ(consumer.events,
            (std::vector<std::string>{"[hfoo]", "Name=Footman",
                                      "Art=ReplaceableTextures\\CommandButtons\\BTNFootman.blp",
                                      "[Hpal]", "Name=Paladin"}));
}

TEST_F(MpqReaderTest, MissingTextFileRecordsItsNameAndCode) {
  WriteStandardArchives({{"Units\\HumanUnitStrings.txt", TextBytes("[hfoo]\n")}});
  reader_.OpenStandardArchives();
  RecordingConsumer consumer;
  EXPECT_EQ(reader_.ReadTextFile(reader_.PatchArchive, "Units\\HumanUnitFunc.txt", consumer),
            MpqFileMissing);
  // ErrorCode holds this literal value even though the read returns MpqFileMissing.
  EXPECT_EQ(reader_.ErrorCode, 4098);
  EXPECT_STREQ(reader_.ErrorFile, "Units\\HumanUnitFunc.txt");
  EXPECT_TRUE(consumer.events.empty());

  // A later success does not clear the failure.
  EXPECT_EQ(reader_.ReadTextFile(reader_.PatchArchive, "Units\\HumanUnitStrings.txt", consumer),
            MpqOk);
  // The recorded failure survives later successes until something else overwrites it.
  EXPECT_EQ(reader_.ErrorCode, 4098);
  EXPECT_STREQ(reader_.ErrorFile, "Units\\HumanUnitFunc.txt");
}

// --- The name of a failed file ------------------------------------------------------------------

TEST_F(MpqReaderTest, LongNamesAreCutTo99CharactersInErrorFile) {
  WriteStandardArchives();
  reader_.OpenStandardArchives();
  std::string name = "Units\\";
  // The name grows one letter at a time, each letter chosen by the current length modulo 26, until
  // it is 150 characters long, which is well past the 99 that ErrorFile keeps.
  while (name.size() < 150)
    name += static_cast<char>('a' + name.size() % 26);
  ASSERT_EQ(name.size(), 150u);

  TCustomMemoryManager memory;
  RecordingConsumer consumer;
  void* bitmap = nullptr;
  const std::vector<std::pair<const char*, std::function<int32_t()>>> reads = {
      {"ReadTableFile",
       [&] { return reader_.ReadTableFile(reader_.PatchArchive, name.c_str(), memory).Code; }},
      {"ReadTextFile",
       [&] { return reader_.ReadTextFile(reader_.PatchArchive, name.c_str(), consumer); }},
      {"ReadImage", [&] { return reader_.ReadImage(name.c_str(), &bitmap); }},
  };
  for (const auto& [operation, read] : reads) {
    SCOPED_TRACE(operation);
    // ErrorFile is filled with 'x' first, so a missing terminator or a stale name would show up in
    // the comparison.
    std::memset(reader_.ErrorFile, 'x', sizeof reader_.ErrorFile);
    EXPECT_EQ(read(), MpqFileMissing);
    // Only the first 99 characters are kept, followed by the terminator.
    EXPECT_EQ(std::string(reader_.ErrorFile), name.substr(0, 99));
  }
}

// --- Images -------------------------------------------------------------------------------------

TEST_F(MpqReaderTest, ImagesAreLookedUpInMapBaseExpansionLocalThenPatch) {
  // Every archive's copy of an image has bytes of its own (its own pattern), so the buffer tells
  // which archive was used.
  enum Seed : uint8_t { kMap = 1, kBase, kExpansion, kLocal, kPatch };
  // Every image is 700 bytes long; only its pattern seed differs from archive to archive.
  const auto image = [](const std::string& name, Seed seed) {
    return MpqMember{name, PatternBytes(700, seed)};
  };
  // The map archive is written outside the game folder and opened by path as MapArchive.
  WriteMpq(dir_.File("map.w3x"), {image("Both.blp", kMap)});
  WriteArchive("war3.mpq", {image("BaseAndPatch.blp", kBase), image("NotMap.blp", kBase)});
  WriteArchive("war3x.mpq",
               {image("ExpansionLocal.blp", kExpansion), image("NotMap.blp", kExpansion)});
  WriteArchive("war3xlocal.mpq",
               {image("ExpansionLocal.blp", kLocal), image("LocalAndPatch.blp", kLocal)});
  WriteArchive("war3Patch.mpq", {image("Both.blp", kPatch), image("BaseAndPatch.blp", kPatch),
                                 image("LocalAndPatch.blp", kPatch), image("PatchOnly.blp", kPatch),
                                 image("NotMap.blp", kPatch)});
  reader_.OpenStandardArchives();
  OpenMap(dir_.File("map.w3x"));

  // Each expected seed follows the search order: Both is in map and patch, so map wins; NotMap is
  // in base, expansion and patch, so base wins; ExpansionLocal resolves to expansion,
  // LocalAndPatch to local, and PatchOnly to patch.
  const std::vector<std::pair<std::string, Seed>> cases = {
      {"Both.blp", kMap},
      {"BaseAndPatch.blp", kBase},
      {"NotMap.blp", kBase},
      {"ExpansionLocal.blp", kExpansion},
      {"LocalAndPatch.blp", kLocal},
      {"PatchOnly.blp", kPatch},
  };
  for (const auto& [name, seed] : cases) {
    SCOPED_TRACE(name);
    void* bitmap = nullptr;
    ASSERT_EQ(reader_.ReadImage(name.c_str(), &bitmap), MpqOk);
    // Only the first 700 bytes are compared, since every image here is exactly that long.
    EXPECT_EQ(ImageBufferBytes(reader_, 700), PatternBytes(700, seed));
  }
}

TEST_F(MpqReaderTest, ImageGoesToTheDecoderWithTheRestOfTheBufferZeroed) {
  WriteStandardArchives();
  WriteArchive("war3.mpq", {{"Textures\\Large.blp", PatternBytes(5000, 7)},
                            {"Textures\\Small.blp", PatternBytes(300, 8)}});
  reader_.OpenStandardArchives();
  void* bitmap = nullptr;

  // Without a decoder the image is read all the same, and there is no bitmap.
  ASSERT_EQ(reader_.ReadImage("Textures\\Large.blp", &bitmap), MpqOk);
  EXPECT_EQ(bitmap, nullptr);
  EXPECT_EQ(ImageBufferBytes(reader_, 5000), PatternBytes(5000, 7));

  reader_.ParseBlpData = &RecordingDecoder;
  // The 300-byte Small is read after the 5000-byte Large, so the zero check below shows the
  // leftover bytes of the earlier read were cleared.
  ASSERT_EQ(reader_.ReadImage("Textures\\Small.blp", &bitmap), MpqOk);
  EXPECT_EQ(bitmap, &gBitmapMarker);
  EXPECT_EQ(gDecoderCall.calls, 1);
  EXPECT_EQ(gDecoderCall.data, reader_.ImageBuffer.get());
  EXPECT_EQ(ImageBufferBytes(reader_, 300), PatternBytes(300, 8));
  // Everything past the 300 image bytes, up to the full buffer size, must be zero.
  EXPECT_TRUE(AllZero(reader_.ImageBuffer.get() + 300, kImageBufferSize - 300));
}

TEST_F(MpqReaderTest, MissingImageRecordsItsNameOnly) {
  WriteStandardArchives();
  reader_.OpenStandardArchives();
  reader_.ParseBlpData = &RecordingDecoder;
  // ErrorCode is preset so the check below can show that a missing image leaves it as it was.
  reader_.ErrorCode = MpqShortRead;
  // Preset to non-null to show that the failure clears it.
  void* bitmap = &gBitmapMarker;
  EXPECT_EQ(reader_.ReadImage("ReplaceableTextures\\CommandButtons\\BTNNone.blp", &bitmap),
            MpqFileMissing);
  EXPECT_EQ(bitmap, nullptr);
  EXPECT_STREQ(reader_.ErrorFile, "ReplaceableTextures\\CommandButtons\\BTNNone.blp");
  EXPECT_EQ(reader_.ErrorCode, MpqShortRead);
  EXPECT_EQ(gDecoderCall.calls, 0);
}

// The buffer holds 524,288 bytes: an image of that size is read whole; a larger one is logged,
// read no further than the buffer, and refused.
TEST_F(MpqReaderTest, ImageSizeLimitIsTheBufferSize) {
  const std::string fits = "Textures\\Fits.blp";
  const std::string tooBig = "Textures\\TooBig.blp";
  WriteStandardArchives();
  WriteArchive("war3Patch.mpq", {{fits, PatternBytes(kImageBufferSize, 9)},
                                 {tooBig, PatternBytes(kImageBufferSize + 1, 10)}});
  reader_.OpenStandardArchives();
  reader_.ParseBlpData = &RecordingDecoder;
  void* bitmap = nullptr;

  // A member of exactly kImageBufferSize bytes is read, decoded and not logged.
  EXPECT_EQ(reader_.ReadImage(fits.c_str(), &bitmap), MpqOk);
  EXPECT_EQ(bitmap, &gBitmapMarker);
  EXPECT_EQ(ImageBufferBytes(reader_, kImageBufferSize), PatternBytes(kImageBufferSize, 9));
  EXPECT_TRUE(Messages().empty());

  // The oversized image returns MpqShortRead.
  EXPECT_EQ(reader_.ReadImage(tooBig.c_str(), &bitmap), MpqShortRead);
  EXPECT_EQ(bitmap, nullptr);
  // The count is still 1 from Fits: the oversized image never reaches the decoder.
  EXPECT_EQ(gDecoderCall.calls, 1);
  EXPECT_STREQ(reader_.ErrorFile, tooBig.c_str());
  EXPECT_EQ(Messages(), std::vector<std::string>{"Too big image: " + tooBig + ".\n"});
  // What was read is the start of the file, and no more.
  EXPECT_EQ(ImageBufferBytes(reader_, kImageBufferSize), PatternBytes(kImageBufferSize, 10));
}

// --- Real archives ------------------------------------------------------------------------------

TEST_F(MpqReaderTest, CorpusArchiveNamesKeepTheirBackslashes) {
  const std::string corpus = testsupport::CorpusDir();
  // Real archives are optional, so the test is skipped when no corpus folder is found.
  if (corpus.empty()) GTEST_SKIP() << "no corpus folder (../shared/corpus): real archives not read";
  OpenMap(corpus + "/gowarcraft3/test.mpq");
  TCustomMemoryManager memory;
  // The second name keeps its backslash and upper case exactly as stored in the archive.
  for (const char* name : {"hello.txt", "sub\\WORLD.txt"}) {
    SCOPED_TRACE(name);
    const MpqTableFile table = reader_.ReadTableFile(reader_.MapArchive, name, memory);
    ASSERT_EQ(table.Code, MpqOk);
    EXPECT_EQ(table.Size, 6u);  // both sizes as an independent lister reports them
    SFMPQAPIMODULE::SFileCloseFile(table.File);
  }
}

TEST_F(MpqReaderTest, CorpusMapMembersReadByteForByte) {
  const std::string corpus = testsupport::CorpusDir();
  if (corpus.empty()) GTEST_SKIP() << "no corpus folder (../shared/corpus): real archives not read";
  // The extracted folder holds each map member as a separate file, which serves as the expected
  // bytes.
  const std::string extracted = corpus + "/wc3libs/Forest_Defense_0.18w.extracted/";
  OpenMap(corpus + "/wc3libs/Forest_Defense_0.18w.w3x");

  TCustomMemoryManager memory;
  for (const char* name : {"war3map.w3u", "war3map.w3t", "war3map.w3i", "war3mapMap.blp"}) {
    SCOPED_TRACE(name);
    const Bytes expected = testsupport::ReadFile(extracted + name);
    // An empty expected file would make the byte comparison below pass trivially.
    ASSERT_FALSE(expected.empty());
    const MpqTableFile table = reader_.ReadTableFile(reader_.MapArchive, name, memory);
    ASSERT_EQ(table.Code, MpqOk);
    EXPECT_EQ(Bytes(table.Bytes, table.Bytes + table.Size), expected);
    SFMPQAPIMODULE::SFileCloseFile(table.File);
  }

  // The minimap is an image: the map archive is searched first, and the buffer after it is zero.
  const Bytes minimap = testsupport::ReadFile(extracted + "war3mapMap.blp");
  void* bitmap = nullptr;
  // ReadImage takes no archive argument; finding the minimap here shows that the map archive is
  // searched.
  ASSERT_EQ(reader_.ReadImage("war3mapMap.blp", &bitmap), MpqOk);
  EXPECT_EQ(ImageBufferBytes(reader_, minimap.size()), minimap);
  EXPECT_TRUE(
      AllZero(reader_.ImageBuffer.get() + minimap.size(), kImageBufferSize - minimap.size()));
}

}  // namespace
