/*
 * Serves a replay's bytes either straight from the caller's buffer or from a file through one
 * read-ahead buffer. A file read that comes short lowers size_, so every later read sees the
 * shorter file. Release drops only the buffer and keeps the size and the failure flag.
 */
#include "replay_source.h"

#include <algorithm>
#include <limits>

#include "platform/file_open.h"

namespace vantrel {

ReplaySource::ReplaySource(const uint8_t* bytes, size_t size) : memory_(bytes), size_(size) {}

ReplaySource::ReplaySource(const platform::OpenFile& file)
    : file_(&file),
      size_(static_cast<size_t>(
          std::min<uint64_t>(file.size(), std::numeric_limits<size_t>::max() / 2))) {}

ReplaySource::~ReplaySource() = default;

namespace {

// What no bytes are: a pointer that may be handed to memcmp and the like.
const uint8_t kNothing[1] = {};

}  // namespace

std::span<const uint8_t> ReplaySource::Read(size_t offset, size_t count) {
  if (offset >= size_ || count == 0) return {kNothing, 0};
  count = std::min(count, size_ - offset);
  if (memory_ != nullptr) return {memory_ + offset, count};
  if (file_ == nullptr) return {kNothing, 0};
  // Written with differences, not sums, so no addition can overflow; with start_ 0 and length_
  // 65536, offset 1000 count 500 is served from the buffer.
  if (offset >= start_ && offset - start_ <= length_ && count <= length_ - (offset - start_))
    return {buffer_.get() + (offset - start_), count};

  // For example, count 10 at offset 100 of a 1000-byte file reads 900.
  const size_t want = std::min(std::max(count, kReadAhead), size_ - offset);
  if (want > capacity_) {
    // The old buffer goes before the new one is taken, so both are never held at once.
    buffer_.reset();
    capacity_ = 0;
    buffer_.reset(new uint8_t[want]);
    capacity_ = want;
  }
  const ssize_t got = file_->ReadAt(offset, buffer_.get(), want);
  start_ = offset;
  length_ = got > 0 ? static_cast<size_t>(got) : 0;
  if (length_ < want) {
    // The file ends here now, or can be read no further.
    if (got < 0) failed_ = true;
    size_ = offset + length_;
  }
  if (length_ == 0) return {kNothing, 0};
  return {buffer_.get(), std::min(count, length_)};
}

void ReplaySource::Release() {
  buffer_.reset();
  capacity_ = 0;
  start_ = length_ = 0;
}

}  // namespace vantrel
