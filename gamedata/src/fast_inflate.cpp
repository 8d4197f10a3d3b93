#include "gamedata/fast_inflate.h"

#include <libdeflate.h>
#include <zlib.h>

#include <cstring>

namespace vantrel {
namespace {

// A final block with fixed codes and nothing but its end code; and what a flush leaves last.
constexpr uint8_t kFinalBlock[2] = {0x03, 0x00};
constexpr uint8_t kFlushMarker[4] = {0x00, 0x00, 0xFF, 0xFF};

}  // namespace

FastInflater::FastInflater() : decompressor_(libdeflate_alloc_decompressor()) {}

FastInflater::~FastInflater() {
  libdeflate_free_decompressor(decompressor_);
}

bool FastInflater::Inflate(const uint8_t* in, uint32_t inSize, uint8_t* out, uint32_t outSize) {
  if (decompressor_ == nullptr || outSize == 0 || inSize < 2 + sizeof kFlushMarker) return false;
  const unsigned method = in[0] & 0x0F, windowBits = in[0] >> 4;
  const bool presetDictionary = (in[1] & 0x20) != 0;
  if (method != Z_DEFLATED || windowBits > 7 || (in[0] << 8 | in[1]) % 31 != 0 ||
      presetDictionary) {
    return false;
  }
  // The deflate data, followed by an empty final block. A stream that ends with its flush
  // marker is then complete; one that has a final block of its own ends before it.
  const size_t deflateSize = inSize - 2;
  scratch_.resize(deflateSize + sizeof kFinalBlock);
  std::memcpy(scratch_.data(), in + 2, deflateSize);
  std::memcpy(scratch_.data() + deflateSize, kFinalBlock, sizeof kFinalBlock);
  size_t read = 0, produced = 0;
  const libdeflate_result result = libdeflate_deflate_decompress_ex(
      decompressor_, scratch_.data(), scratch_.size(), out, outSize, &read, &produced);
  if (result != LIBDEFLATE_SUCCESS || produced != outSize) return false;
  if (read == scratch_.size()) {
    // Unfinished: only a stream that stopped at a flush can take the final block so.
    return std::memcmp(in + inSize - 4, kFlushMarker, sizeof kFlushMarker) == 0;
  }
  // Finished by its writer: zlib reads the checksum after the deflate data.
  if (read + 4 > deflateSize) return false;
  const uint8_t* check = in + 2 + read;
  const uint32_t stored =
      static_cast<uint32_t>(check[0]) << 24 | check[1] << 16 | check[2] << 8 | check[3];
  return stored == libdeflate_adler32(1, out, outSize);
}

}  // namespace vantrel
