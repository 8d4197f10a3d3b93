#include "standalone_reader.h"

#include <zlib.h>

#include "gamedata/fast_inflate.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "gamedata/replay_format.h"
#include "handoff.h"
#include "platform/file_open.h"

namespace {

constexpr std::string_view kMagic = "Warcraft III recorded game";
constexpr std::string_view kWrapperMagic = "GRBN";
constexpr size_t kBlockHeaderSize = 8;
constexpr size_t kWideBlockHeaderSize = 12;  // from 1.32: 32-bit sizes
// What one block can yield: a 16-bit length, or a 32-bit one trusted up to 1 MB.
constexpr uint64_t kMaxBlockOutput = 0xFFFF;
constexpr uint64_t kMaxWideBlockOutput = 1u << 20;
// The most a deflate stream yields per byte of it (a run of 258-byte matches at 2 bits each).
constexpr uint64_t kMaxDeflateRatio = 1032;

uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

class File {
 public:
  // Only a regular file is opened (platform opener): anything else fails as a file that cannot
  // be read, with errno EACCES, and never blocks.
  explicit File(const std::string& path) {
    platform::OpenFile opened;
    if (platform::OpenForReading(path, opened) == platform::OpenStatus::Ok)
      file_ = opened.IntoStream("rb");
    if (file_ != nullptr) fd_ = fileno(file_);
  }
  ~File() {
    if (file_ != nullptr) std::fclose(file_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  size_t Read(void* buffer, size_t size) { return std::fread(buffer, 1, size, file_); }
  // Reads at `offset` without moving the stream; threads may read at once. The bytes read:
  // fewer than `size` where the file ends or a read fails.
  size_t ReadAt(uint64_t offset, void* buffer, size_t size) const {
    size_t done = 0;
    while (done < size) {
      const ssize_t got = pread(fd_, static_cast<uint8_t*>(buffer) + done, size - done,
                                static_cast<off_t>(offset + done));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += static_cast<size_t>(got);
    }
    return done;
  }
  bool Seek(uint64_t offset) {
    return offset <= static_cast<uint64_t>(INT64_MAX) &&
           fseeko(file_, static_cast<off_t>(offset), SEEK_SET) == 0 &&
           static_cast<uint64_t>(ftello(file_)) == offset;
  }
  uint64_t Size() {
    const off_t here = ftello(file_);
    fseeko(file_, 0, SEEK_END);
    const off_t end = ftello(file_);
    fseeko(file_, here, SEEK_SET);
    return end < 0 ? 0 : static_cast<uint64_t>(end);
  }

  // The offset of `text` at or after `from`, searched in bounded pieces; -1 when absent.
  int64_t Find(std::string_view text, uint64_t from) {
    constexpr size_t kPiece = 64 * 1024;
    std::string window;
    uint64_t windowStart = from;
    if (!Seek(from)) return -1;
    std::vector<char> piece(kPiece);
    for (;;) {
      const size_t got = Read(piece.data(), piece.size());
      if (got == 0) return -1;
      window.append(piece.data(), got);
      const size_t found = window.find(text);
      if (found != std::string::npos) return static_cast<int64_t>(windowStart + found);
      // Keep the tail that could hold the start of the text.
      const size_t keep = std::min(window.size(), text.size() - 1);
      windowStart += window.size() - keep;
      window.erase(0, window.size() - keep);
    }
  }

 private:
  std::FILE* file_ = nullptr;
  int fd_ = -1;
};

// The bytes of a file from its first block on: read at once when there are at most
// kWholeReadBytes of them (every replay), else read piece by piece where they are asked for.
class BlockBytes {
 public:
  BlockBytes(const File& file, uint64_t start, uint64_t fileSize) : file_(file), start_(start) {
    const uint64_t size = fileSize - std::min(fileSize, start);
    if (size > kWholeReadBytes) return;
    whole_ = true;
    bytes_.resize(size);
    bytes_.resize(file.ReadAt(start, bytes_.data(), bytes_.size()));
  }

  // The `count` bytes at `offset` of the file, or null where the file ends before them. What
  // is read piece by piece goes to `piece`.
  const uint8_t* At(uint64_t offset, size_t count, std::vector<uint8_t>& piece) const {
    if (whole_) {
      if (offset < start_ || offset - start_ > bytes_.size() ||
          count > bytes_.size() - (offset - start_))
        return nullptr;
      return bytes_.data() + (offset - start_);
    }
    piece.resize(std::max<size_t>(count, 1));
    return file_.ReadAt(offset, piece.data(), count) == count ? piece.data() : nullptr;
  }

 private:
  const File& file_;
  uint64_t start_ = 0;
  bool whole_ = false;
  std::vector<uint8_t> bytes_;
};

// Where one block's compressed bytes lie and what its header announces.
struct BlockPlace {
  uint64_t offset = 0;
  uint32_t length = 0;   // compressed bytes
  uint32_t nominal = 0;  // bytes of output
  uint32_t index = 0;    // counted from 0
};

// What inflating a run of blocks came to: the first failure, or the output still expected.
struct BlockRun {
  std::string error;
  uint32_t remaining = 0;
  ReadFailure failure = ReadFailure::None;
  uint32_t block = 0;  // the block that failed, counted from 1
};

// Inflates the blocks [first, last) in order while `remaining` bytes of output are expected.
// With `data` (the whole output, sized as the header says) each block's output goes where the
// blocks before it ended; without it every block goes to one buffer of a block's size.
BlockRun InflateRange(const BlockBytes& bytes, const BlockPlace* first, const BlockPlace* last,
                      uint32_t remaining, std::vector<uint8_t>* data) {
  vantrel::FastInflater fast;
  z_stream stream;
  std::vector<uint8_t> compressed;
  std::vector<uint8_t> scratch;
  for (const BlockPlace* place = first; place != last; ++place) {
    const auto fail = [&](std::string error, ReadFailure failure = ReadFailure::BadBlock) {
      return BlockRun{std::move(error), remaining, failure, place->index + 1};
    };
    const uint8_t* in = bytes.At(place->offset, place->length, compressed);
    if (in == nullptr) {
      return fail("read_buf: the file ends inside block " + std::to_string(place->index + 1) + "\n",
                  ReadFailure::CutInBlock);
    }
    const uint32_t wanted = std::min(place->nominal, remaining);
    uint8_t* out = nullptr;
    if (data != nullptr) {
      out = data->data() + (data->size() - remaining);
    } else {
      // Never empty: zlib tells a null output apart from a full one.
      if (scratch.size() < std::max<size_t>(wanted, 1)) scratch.resize(std::max<size_t>(wanted, 1));
      out = scratch.data();
    }
    // The blocks the game writes take the fast way; zlib reads every other one as it always
    // did, with the same bytes and the same errors.
    if (fast.Inflate(in, place->length, out, wanted)) {
      remaining -= wanted;
      continue;
    }
    std::memset(&stream, 0, sizeof stream);
    // zlib takes its input as writable; it never writes to it.
    stream.next_in = const_cast<uint8_t*>(in);
    stream.avail_in = place->length;
    stream.next_out = out;
    stream.avail_out = wanted;
    int status = inflateInit(&stream);
    if (status != Z_OK) return fail("Zlib Init: " + std::to_string(status) + "\n");
    // The game flushes its blocks without finishing them, other writers finish them: both are
    // whole blocks. A block may also yield less than its header says.
    status = inflate(&stream, Z_SYNC_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) {
      inflateEnd(&stream);
      return fail("Zlib Inflate: " + std::to_string(status) + "\n");
    }
    const uLong produced = stream.total_out;
    status = inflateEnd(&stream);
    if (status != Z_OK) return fail("Zlib inflateEnd: " + std::to_string(status) + "\n");
    if (produced > remaining) {
      return fail("Returned uncompressed buffer of " + std::to_string(produced) + " but only had " +
                  std::to_string(remaining) + " left to process.\n");
    }
    remaining -= static_cast<uint32_t>(produced);
  }
  return {{}, remaining, ReadFailure::None, 0};
}

// Inflates every block in order into `data`.
BlockRun InflateBlocks(const BlockBytes& bytes, const std::vector<BlockPlace>& places,
                       uint32_t remaining, std::vector<uint8_t>& data) {
  return InflateRange(bytes, places.data(), places.data() + places.size(), remaining, &data);
}

// Inflates every block without keeping the output, the blocks of the second half handed to
// another thread, and answers as an inflate of all of them in order does. The second half starts
// from the output that remains when every block of the first yields what its header says, as
// the game's blocks do; when one yielded less, the second half is inflated again from what
// really remains.
BlockRun CheckBlocks(const BlockBytes& bytes, const std::vector<BlockPlace>& places,
                     uint32_t remaining) {
  const BlockPlace* begin = places.data();
  const BlockPlace* end = begin + places.size();
  uint64_t total = 0;
  for (const BlockPlace& place : places)
    total += place.length;
  if (places.size() < 2 || total < kCheckSplitBytes)
    return InflateRange(bytes, begin, end, remaining, nullptr);
  const BlockPlace* middle = begin + 1;
  for (uint64_t before = begin->length; middle + 1 < end && before < total / 2; ++middle)
    before += middle->length;
  uint32_t expected = remaining;
  for (const BlockPlace* place = begin; place != middle; ++place)
    expected -= std::min(place->nominal, expected);

  Handoff<BlockRun> second([&bytes, middle, end, expected] {
    return InflateRange(bytes, middle, end, expected, nullptr);
  });
  const BlockRun firstRun = InflateRange(bytes, begin, middle, remaining, nullptr);
  if (!firstRun.error.empty()) return firstRun;
  BlockRun secondRun = second.Take();
  if (firstRun.remaining != expected)
    secondRun = InflateRange(bytes, middle, end, firstRun.remaining, nullptr);
  return secondRun;
}

struct Reader {
  bool quiet = false;
  // False: every block is inflated into one scratch buffer and the data is not kept.
  bool keepData = true;
  // True: the header is read and checked, the blocks are not.
  bool headerOnly = false;
  StandaloneReadResult result;

  StandaloneReadResult Fail(std::string report, ReadFailure failure, uint64_t value = 0) {
    result.replay.reset();
    result.report = std::move(report);
    result.failure = failure;
    result.failureValue = value;
    if (!quiet) std::fprintf(stderr, "%s", result.report.c_str());
    return std::move(result);
  }
  StandaloneReadResult SystemFail(const char* what) {
    const int error = errno;
    return Fail(std::string(what) + ": " + std::strerror(error) + "\n", ReadFailure::CannotOpen,
                static_cast<uint64_t>(error));
  }
  // A failed read of the blocks with `keepPartial`: what was read so far.
  StandaloneReadResult Partial() {
    result.report.clear();
    return std::move(result);
  }

  StandaloneReadResult Read(const std::string& path, bool keepPartial) {
    File file(path);
    if (!file.IsOpen()) return SystemFail("open");
    result.replay = std::make_unique<StandaloneReplay>();
    StandaloneReplay& replay = *result.replay;
    uint8_t* header = replay.HeaderBytes;

    // One platform wraps its replays: "GRBN", its own data, then the whole replay, found by its
    // magic text.
    uint64_t start = 0;
    size_t got = file.Read(header, StandaloneReplay::kHeaderBytes);
    if (got >= kWrapperMagic.size() &&
        std::memcmp(header, kWrapperMagic.data(), kWrapperMagic.size()) == 0) {
      const int64_t found = file.Find(kMagic, kWrapperMagic.size());
      if (found < 0 || !file.Seek(static_cast<uint64_t>(found))) {
        return Fail("This is not a W3G Replay file.  Header string mismatch!\n",
                    ReadFailure::NotAReplay);
      }
      start = static_cast<uint64_t>(found);
      got = file.Read(header, StandaloneReplay::kHeaderBytes);
    }
    if (got < StandaloneReplay::kHeaderBytes) {
      return Fail(std::to_string(got) + "\n" + std::to_string(StandaloneReplay::kHeaderBytes) +
                      "\nread: the file ends inside its header\n",
                  ReadFailure::ShortHeader);
    }
    if (std::memcmp(header, kMagic.data(), kMagic.size()) != 0) {
      return Fail("This is not a W3G Replay file.  Header string mismatch!\n",
                  ReadFailure::NotAReplay);
    }

    const uint32_t headerSize = U32(header + 28);
    const uint32_t decompressedSize = U32(header + 40);
    const uint32_t blockCount = U32(header + 44);
    const uint32_t headerVersion = U32(header + 36);
    if (headerVersion == 0) {
      replay.GameVersion = U16(header + 50);
      replay.BuildNumber = U16(header + 52);
      replay.ReplayLength = U32(header + 56);
    } else if (headerVersion == 1) {
      replay.GameVersion = U32(header + 52);
      replay.BuildNumber = U16(header + 56);
      replay.ReplayLength = U32(header + 60);
    } else {
      return Fail("Unrecognized header version " + std::to_string(headerVersion) + "!\n",
                  ReadFailure::HeaderVersion, headerVersion);
    }

    // The first block is where HeaderSize says; the blocks are read at their offsets.
    const uint64_t blocksOffset = start + headerSize;

    const bool wide = vantrel::FormatOf(replay.GameVersion, replay.BuildNumber).reforged;
    const size_t blockHeaderSize = wide ? kWideBlockHeaderSize : kBlockHeaderSize;
    // No more blocks than headers fit in the file, each yielding at most one block's output: a
    // size beyond that is a damaged header, refused before anything is allocated.
    const uint64_t fileSize = file.Size();
    const uint64_t blocksInFile = (fileSize - std::min(fileSize, blocksOffset)) / blockHeaderSize;
    // Nor more than deflate can make of the bytes there are: at most 1032 bytes out per byte in.
    const uint64_t producible =
        std::min(std::min<uint64_t>(blockCount, blocksInFile) *
                     (wide ? kMaxWideBlockOutput : kMaxBlockOutput),
                 (fileSize - std::min(fileSize, blocksOffset)) * kMaxDeflateRatio);
    if (decompressedSize > producible) {
      return Fail("malloc: the header announces " + std::to_string(decompressedSize) +
                      " bytes, more than its blocks can hold\n",
                  ReadFailure::Oversized, decompressedSize);
    }
    if (headerOnly) return std::move(result);
    try {
      if (keepData) replay.Data.assign(decompressedSize, 0);
    } catch (const std::bad_alloc&) {
      return Fail("malloc: out of memory\n", ReadFailure::OutOfMemory);
    }

    // Where each block lies; a header that cannot be read or a block past the end of the file
    // ends the list, and is reported once the blocks before it have inflated.
    const BlockBytes bytes(file, blocksOffset, fileSize);
    std::vector<BlockPlace> places;
    std::string cut;
    uint32_t cutBlock = 0;
    std::vector<uint8_t> piece;
    uint64_t position = blocksOffset;
    for (uint32_t index = 0; index < blockCount; ++index) {
      const uint8_t* blockHeader = bytes.At(position, blockHeaderSize, piece);
      if (blockHeader == nullptr) {
        cut = "read: the file ends inside block " + std::to_string(index + 1) + "\n";
        cutBlock = index + 1;
        break;
      }
      const uint32_t compressedLength = wide ? U32(blockHeader) : U16(blockHeader);
      const uint32_t nominal = wide ? U32(blockHeader + 4) : U16(blockHeader + 2);
      const uint64_t data = position + blockHeaderSize;
      if (data + compressedLength > fileSize) {
        cut = "read_buf: the file ends inside block " + std::to_string(index + 1) + "\n";
        cutBlock = index + 1;
        break;
      }
      places.push_back({data, compressedLength, nominal, index});
      position = data + compressedLength;
    }

    const BlockRun run = keepData ? InflateBlocks(bytes, places, decompressedSize, replay.Data)
                                  : CheckBlocks(bytes, places, decompressedSize);
    if (!run.error.empty()) return Fail(run.error, run.failure, run.block);
    if (!cut.empty()) return keepPartial ? Partial() : Fail(cut, ReadFailure::CutInBlock, cutBlock);
    return std::move(result);
  }
};

}  // namespace

StandaloneReadResult ReadReplayFile(const std::string& path, bool keepPartial, bool quiet) {
  return Reader{quiet, true, false, {}}.Read(path, keepPartial);
}

StandaloneReadResult CheckReplayFile(const std::string& path) {
  return Reader{false, false, false, {}}.Read(path, false);
}

StandaloneReadResult ReadReplayHeader(const std::string& path) {
  return Reader{true, false, true, {}}.Read(path, false);
}
