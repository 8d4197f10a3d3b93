#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The program's own reader of a replay container: it reads the file and inflates every block,
// independently of the parser library. The program uses it as a gate before a parse (a file that
// does not inflate completely is never handed to the library) and for the two header values it
// shows, the game version and the game length.
struct StandaloneReplay {
  static constexpr size_t kHeaderBytes = 68;
  // The first 68 bytes of the replay: the 48-byte header and the 20 bytes after it.
  uint8_t HeaderBytes[kHeaderBytes] = {};
  uint32_t GameVersion = 0;
  uint32_t ReplayLength = 0;  // milliseconds
  uint16_t BuildNumber = 0;
  std::vector<uint8_t> Data;  // DecompressedSize bytes
};

// What kept a file from being read, for the user's message (the report is the diagnostic line).
enum class ReadFailure {
  None,
  CannotOpen,     // the system refused to open it (failureValue: errno)
  ShortHeader,    // the file ends inside its header
  NotAReplay,     // no replay's magic text where it belongs
  HeaderVersion,  // an unknown header version (failureValue: the version)
  Oversized,      // the header announces more data than its blocks can hold (failureValue: bytes)
  OutOfMemory,
  CutInBlock,  // the file ends inside a block (failureValue: the block, counted from 1)
  BadBlock,    // a block does not inflate, or yields more than is left (failureValue: as above)
};

struct StandaloneReadResult {
  std::unique_ptr<StandaloneReplay> replay;  // null on failure
  std::string report;                        // the diagnostic line of a failure
  ReadFailure failure = ReadFailure::None;
  uint64_t failureValue = 0;
};

// Reads and inflates the replay file at `path`. A failure gives no replay and a diagnostic line,
// also written to standard error unless `quiet`. With `keepPartial`, a file that ends inside its
// blocks gives what was read up to there.
StandaloneReadResult ReadReplayFile(const std::string& path, bool keepPartial = false,
                                    bool quiet = false);

// Reads and inflates the replay file at `path` as ReadReplayFile does, with the same failures,
// but keeps only the header: the replay's Data stays empty. Each block is inflated into one
// buffer of a block's size, so a check never holds the whole game. When the blocks hold at
// least kCheckSplitBytes, the second half of them is handed to a waiting thread (and inflated by
// the caller's when none has taken it by then).
StandaloneReadResult CheckReplayFile(const std::string& path);

// Whether the file at `path` opens as a replay header: the checks of ReadReplayFile before the
// blocks - the replay's magic text (at the start, or behind the wrapper of one platform), the
// whole header and sub-header, a known header version, and a decompressed size that the bytes
// after the header can hold. The blocks are not read, so a replay cut short or damaged in its
// blocks passes. The replay has the header values and no Data; a failure writes nothing to
// standard error.
StandaloneReadResult ReadReplayHeader(const std::string& path);

// Below this many compressed bytes a second thread would cost about what it saves.
inline constexpr uint64_t kCheckSplitBytes = 128 * 1024;
// Both read a file's blocks in one piece while they and what follows them are at most this
// many bytes; a larger file is read block by block.
inline constexpr uint64_t kWholeReadBytes = 64u << 20;
