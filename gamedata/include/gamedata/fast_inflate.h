#pragma once

#include <cstdint>
#include <vector>

struct libdeflate_decompressor;

namespace vantrel {

// Inflates the blocks that the game writes faster than zlib can: a zlib header, deflate data
// ended by a synchronous flush (an empty stored block) and no final block. Takes a block only
// when the whole stream was read to exactly the block's bytes and, for a stream that its writer
// finished, the checksum after it is right: of every stream zlib inflates, the bytes are zlib's.
// Anything else - a damaged block, more data than the block's size, a preset dictionary - is
// left to zlib, which then gives its own result and error. (libdeflate takes one malformed block
// that zlib refuses: a code length table whose repeat codes run past its end.)
class FastInflater {
 public:
  FastInflater();
  ~FastInflater();
  FastInflater(const FastInflater&) = delete;
  FastInflater& operator=(const FastInflater&) = delete;

  // Inflates the zlib stream `in` into exactly `outSize` bytes at `out`; false when the block is
  // to be left to zlib (what `out` holds then is undefined).
  bool Inflate(const uint8_t* in, uint32_t inSize, uint8_t* out, uint32_t outSize);

 private:
  libdeflate_decompressor* decompressor_;
  std::vector<uint8_t> scratch_;
};

}  // namespace vantrel
