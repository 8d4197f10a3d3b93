#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace platform {
class OpenFile;
}

namespace vantrel {

// The bytes of a replay file as the container reads them: a buffer of the caller's, or a file
// read piece by piece (pread) at the offsets asked for, through a small read-ahead buffer. Only
// that buffer is held, never the whole file, and nothing is mapped: a mapped file that gets
// shorter ends the process when the lost pages are touched.
//
// A file may get shorter while it is read (the game still writing it, a download cut short). A
// read that meets the end of the file early makes it a file that ends there: what follows reads
// as it would from a file of that size, with the errors of a truncated replay. A read that the
// system fails ends the bytes there too, and is remembered (failed()).
class ReplaySource {
 public:
  // What one read from the file takes at least.
  static constexpr size_t kReadAhead = 64 * 1024;

  // The `size` bytes at `bytes`, which stay the caller's and must outlive the object.
  ReplaySource(const uint8_t* bytes, size_t size);
  // The open `file`, of the size it had when it was opened. The file must outlive the object.
  explicit ReplaySource(const platform::OpenFile& file);
  ~ReplaySource();
  ReplaySource(const ReplaySource&) = delete;
  ReplaySource& operator=(const ReplaySource&) = delete;

  // The bytes there are, as far as is known: smaller once a read has come short.
  size_t size() const { return size_; }
  // Up to `count` bytes at `offset`: fewer where the bytes end, none at or after the end. Valid
  // until the next call.
  std::span<const uint8_t> Read(size_t offset, size_t count);
  // Whether a read from the file failed.
  bool failed() const { return failed_; }

  // The memory the object holds for reading (none over a buffer).
  size_t HeldBytes() const { return capacity_; }
  // Gives that memory back; a later read takes it again.
  void Release();

 private:
  const uint8_t* memory_ = nullptr;
  const platform::OpenFile* file_ = nullptr;
  size_t size_ = 0;
  bool failed_ = false;
  // Of a file: `length_` bytes read from `start_` on.
  std::unique_ptr<uint8_t[]> buffer_;
  size_t capacity_ = 0;
  size_t start_ = 0;
  size_t length_ = 0;
};

}  // namespace vantrel
