// The platform opener on regular files: what it opens, how the descriptor behaves, and the
// answers for names that lead nowhere. NonRegular files are refused in nonregular_files_test.cpp.
#include "platform/file_open.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

using platform::OpenFile;
using platform::OpenStatus;
using testsupport::TempDir;

// Copies the characters into a byte vector. No terminating NUL is added, so the file is exactly
// `text.size()` bytes.
testsupport::Bytes Text(const std::string& text) {
  return testsupport::Bytes(text.begin(), text.end());
}

// The odd-named file and a symbolic link to it go through the same checks. The link is followed to
// the same 10-byte file.
TEST(FileOpen, ReadsRegularFilesByAnyByteNameAndThroughLinks) {
  TempDir dir;
  // A name that is not UTF-8 is handed to the system as it is.
  const std::string odd = dir.Write("r\xff\xfe\x80.w3g", Text("0123456789"));
  const std::string link = dir.File("link.w3g");
  std::filesystem::create_symlink(odd, link);
  for (const std::string& path : {odd, link}) {
    SCOPED_TRACE(path);
    OpenFile file;
    // An ASSERT inside the loop ends the whole test, because the next path cannot be checked
    // without an open file.
    ASSERT_EQ(platform::OpenForReading(path, file), OpenStatus::Ok);
    EXPECT_EQ(file.size(), 10u);
    // An ordinary descriptor once opened: reads wait for their data, and it is not inherited.
    EXPECT_EQ(fcntl(file.fd(), F_GETFL) & O_NONBLOCK, 0);
    EXPECT_NE(fcntl(file.fd(), F_GETFD) & FD_CLOEXEC, 0);
    char bytes[8] = {};
    // ReadAt(offset, buffer, count) returns how many bytes it read. Offset 3 with count 4 of
    // "0123456789" gives "3456".
    EXPECT_EQ(file.ReadAt(3, bytes, 4), 4);
    EXPECT_EQ(std::string(bytes, 4), "3456");
    // At the end of the file a read gives what there is.
    EXPECT_EQ(file.ReadAt(7, bytes, 8), 3);
    EXPECT_EQ(std::string(bytes, 3), "789");
    // At offset 10, the size, a read gives 0. End of file is 0, set apart from the -1 a failing
    // read gives at the end of the last test.
    EXPECT_EQ(file.ReadAt(10, bytes, 8), 0);
    EXPECT_EQ(platform::CheckReadableFile(path), OpenStatus::Ok);
  }
}

// Three paths lead nowhere: a name that does not exist, a name beneath a regular file, and a link
// to nothing. All three report Missing, so ENOTDIR counts as missing as well as ENOENT.
TEST(FileOpen, NamesThatLeadNowhereAreMissing) {
  TempDir dir;
  const std::string file = dir.Write("file.txt", Text("x"));
  const std::string dangling = dir.File("dangling");
  std::filesystem::create_symlink(dir.File("nothing"), dangling);
  for (const std::string& path : {dir.File("nothing"), file + "/below", dangling}) {
    SCOPED_TRACE(path);
    OpenFile opened;
    // errno is cleared so the check below sees the value set by this open, not one left by an
    // earlier call.
    errno = 0;
    EXPECT_EQ(platform::OpenForReading(path, opened), OpenStatus::Missing);
    EXPECT_TRUE(errno == ENOENT || errno == ENOTDIR) << errno;
    EXPECT_FALSE(opened.IsOpen());
    std::string text;
    EXPECT_EQ(platform::ReadFileBounded(path, 16, text), platform::FileRead::Missing);
  }
  OpenFile none;
  // A null path is Failed, not Missing.
  EXPECT_EQ(platform::OpenForReading(nullptr, none), OpenStatus::Failed);
}

// The steps share one path and run in order, so each `after` is the whole file once that step is
// done. The first Append creates the file, the second adds to it, and Truncate empties it before
// writing.
TEST(FileOpen, WritingCreatesEmptiesOrAppends) {
  TempDir dir;
  const std::string path = dir.File("out.log");
  const struct {
    platform::WriteMode mode;
    const char* line;
    const char* after;
  } steps[] = {
      {platform::WriteMode::Append, "one\n", "one\n"},  // created
      {platform::WriteMode::Append, "two\n", "one\ntwo\n"},
      {platform::WriteMode::Truncate, "three\n", "three\n"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.line);
    OpenFile file;
    ASSERT_EQ(platform::OpenForWriting(path, step.mode, file), OpenStatus::Ok);
    EXPECT_EQ(fcntl(file.fd(), F_GETFL) & O_NONBLOCK, 0);
    // IntoStream moves the descriptor into the FILE*, and the OpenFile is no longer open
    // afterwards. That makes fclose the only close, and its zero result shows the data was flushed
    // before the file is read back. The fopen mode given matches the mode the file was opened
    // with.
    std::FILE* stream = file.IntoStream(step.mode == platform::WriteMode::Append ? "ab" : "wb");
    ASSERT_NE(stream, nullptr);
    EXPECT_FALSE(file.IsOpen());
    std::fputs(step.line, stream);
    EXPECT_EQ(std::fclose(stream), 0);
    EXPECT_EQ(testsupport::ReadText(path), step.after);
  }
  OpenFile file;
  // A missing parent folder gives Missing even for a mode that creates the file.
  EXPECT_EQ(
      platform::OpenForWriting(dir.File("no-folder/out.log"), platform::WriteMode::Append, file),
      OpenStatus::Missing);
}

// CreateNew refuses the file it just made, an existing file and a dangling link, each with EEXIST.
// The kept file's content is unchanged, and the link's target "nowhere" is never created, so the
// link is not followed.
TEST(FileOpen, CreatingANewFileRefusesEveryExistingName) {
  TempDir dir;
  const std::string fresh = dir.File("new.bmp");
  OpenFile file;
  ASSERT_EQ(platform::OpenForWriting(fresh, platform::WriteMode::CreateNew, file), OpenStatus::Ok);
  EXPECT_EQ(fcntl(file.fd(), F_GETFL) & O_NONBLOCK, 0);
  // The first file is closed before the loop, so it exists on disk as an ordinary closed file when
  // it is reopened.
  ASSERT_TRUE(file.Close());

  const std::string kept = dir.Write("kept.bmp", Text("picture"));
  const std::string dangling = dir.File("dangling.bmp");
  std::filesystem::create_symlink(dir.File("nowhere"), dangling);
  for (const std::string& path : {fresh, kept, dangling}) {
    SCOPED_TRACE(path);
    OpenFile refused;
    errno = 0;
    EXPECT_EQ(platform::OpenForWriting(path, platform::WriteMode::CreateNew, refused),
              OpenStatus::Failed);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_FALSE(refused.IsOpen());
  }
  EXPECT_EQ(testsupport::ReadText(kept), "picture");
  EXPECT_FALSE(std::filesystem::exists(dir.File("nowhere")));
}

// With a limit of 4 against a 10-byte file, the read gives TooLarge and the text holds the first 4
// bytes. A limit equal to the size is Ok. The second call leaves exactly 10 bytes, so the text is
// replaced, not appended to.
TEST(FileOpen, BoundedReadStopsAtItsLimit) {
  TempDir dir;
  const std::string path = dir.Write("big.txt", Text("abcdefghij"));
  std::string text;
  EXPECT_EQ(platform::ReadFileBounded(path, 4, text), platform::FileRead::TooLarge);
  EXPECT_EQ(text, "abcd");
  EXPECT_EQ(platform::ReadFileBounded(path, 10, text), platform::FileRead::Ok);
  EXPECT_EQ(text, "abcdefghij");
}

// The file is cut to 4 bytes after it is opened. size() still gives the 10 seen at open, but
// ReadAt returns only the bytes that remain: 4 from offset 0 and none from offset 6.
TEST(FileOpen, AFileThatGetsShorterReadsShortAndAFailedReadSaysSo) {
  TempDir dir;
  const std::string path = dir.Write("cut.bin", Text("0123456789"));
  OpenFile file;
  ASSERT_EQ(platform::OpenForReading(path, file), OpenStatus::Ok);
  ASSERT_EQ(truncate(path.c_str(), 4), 0);
  EXPECT_EQ(file.size(), 10u);  // the size when it was opened
  char bytes[10] = {};
  EXPECT_EQ(file.ReadAt(0, bytes, 10), 4);
  EXPECT_EQ(file.ReadAt(6, bytes, 4), 0);

  // A descriptor that cannot read.
  OpenFile writeOnly(::open(path.c_str(), O_WRONLY | O_CLOEXEC), 4);
  ASSERT_TRUE(writeOnly.IsOpen());
  EXPECT_EQ(writeOnly.ReadAt(0, bytes, 4), -1);
}

}  // namespace
