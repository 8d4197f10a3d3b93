/*
 * Checks IniFile against files built in a temporary folder. Reading trims names and values,
 * matches sections and keys without regard to case, strips one pair of quotes and skips comment
 * lines, and integer and flag reads fall back on anything that is not a plain decimal number.
 * Writes change only the named lines, refuse values with line breaks, and keep the file's line
 * breaks, byte order mark, mode and symbolic link. Each write renames a new file over the old one,
 * so a failed write leaves disk and memory as they were. A file that could not be read completely
 * is never written.
 */
#include "settings/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace {

using testsupport::ReadText;
using testsupport::TempDir;

// Copies every byte unchanged, so byte order marks and UTF-8 text reach the file exactly as given.
testsupport::Bytes TextBytes(const std::string& text) {
  return testsupport::Bytes(text.begin(), text.end());
}

TEST(IniFile, ReadsLikeTheProfileFunctions) {
  TempDir dir;
  // The file opens with a UTF-8 byte order mark that must not become part of the first line. The
  // section is written in lower case with spaces inside its brackets and is still found under both
  // other spellings, so section names are trimmed and compared without case.
  const std::string path = dir.Write("a.ini", TextBytes("\xEF\xBB\xBF; settings\r\n"
                                                        "[Other]\r\n"
                                                        "Name=other\r\n"
                                                        "[ quorvel ]\r\n"
                                                        "  Name  =  spaced value  \r\n"
                                                        "Quoted=\" && \"\r\n"
                                                        ";Hidden=1\r\n"
                                                        "Empty=\r\n"
                                                        "NoEquals\r\n"));
  const IniFile file(path);
  EXPECT_EQ(file.Read("Quorvel", "name"), "spaced value");
  // Only the surrounding quotes are removed; the spaces and ampersands inside them stay.
  EXPECT_EQ(file.Read("QUORVEL", "Quoted"), " && ");
  EXPECT_EQ(file.Read("Quorvel", "Empty"), "");
  // A line starting with ';' is a comment and a line without '=' holds no key, so both read as
  // absent rather than empty.
  EXPECT_EQ(file.Read("Quorvel", "Hidden"), std::nullopt);
  EXPECT_EQ(file.Read("Quorvel", "NoEquals"), std::nullopt);
  EXPECT_EQ(file.Read("Other", "Name"), "other");
  EXPECT_EQ(file.Read("Missing", "Name"), std::nullopt);
}

TEST(IniFile, IntegersAndFlagsFallBackWhenNotANumber) {
  struct Case {
    const char* value;
    int32_t integer;  // read with the fallback 10
    bool flag;        // read with the fallback true
  };
  // ReadInteger accepts an optional sign and surrounding spaces. Trailing letters, an empty value,
  // 2147483648 (one past the int32 maximum) and hex all give the fallback. ReadBool gives false
  // only for "0" here, and gives its fallback wherever ReadInteger does.
  const Case cases[] = {
      {"12", 12, true}, {" -3 ", -3, true},       {"+4", 4, true},
      {"0", 0, false},  {"abc", 10, true},        {"12abc", 10, true},
      {"", 10, true},   {"2147483648", 10, true}, {"0x10", 10, true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const IniFile file(dir.Write("a.ini", TextBytes(std::string("[S]\nK=") + c.value + "\n")));
    EXPECT_EQ(file.ReadInteger("S", "K", 10), c.integer) << c.value;
    EXPECT_EQ(file.ReadBool("S", "K", true), c.flag) << c.value;
  }
}

TEST(IniFile, WritingKeepsTheRestOfTheFile) {
  TempDir dir;
  const std::string path = dir.Write("a.ini", TextBytes("; kept\n"
                                                        "[Quorvel]\n"
                                                        "B=old\n"
                                                        "\n"
                                                        "[Other]\n"
                                                        "B=other\n"));
  IniFile file(path);
  // The key takes the case used in this write, so B becomes b. The new key C goes after the
  // section's last key, ahead of the blank line.
  ASSERT_TRUE(file.Write("Quorvel", "b", "new"));
  ASSERT_TRUE(file.Write("Quorvel", "C", " && "));
  // A missing section is appended at the end of the file together with its key.
  ASSERT_TRUE(file.Write("Third", "D", "Путь/папка"));
  EXPECT_EQ(ReadText(path),
            "; kept\n"
            "[Quorvel]\n"
            "b=new\n"
            "C=\" && \"\n"
            "\n"
            "[Other]\n"
            "B=other\n"
            "[Third]\n"
            "D=Путь/папка\n");
  const IniFile again(path);
  EXPECT_EQ(again.Read("Quorvel", "C"), " && ");
  EXPECT_EQ(again.Read("Third", "D"), "Путь/папка");
}

TEST(IniFile, EveryOneLineTextRoundTrips) {
  // Each value is one that trimming, quote stripping, or comment and section syntax could alter if
  // it were written bare, yet all of them must read back unchanged.
  const std::string values[] = {"",   " ",   "  lead", "trail  ", "\"quoted\"",
                                "\"", "a=b", "; x",    "[s]",     "\t"};
  TempDir dir;
  IniFile file(dir.File("a.ini"));
  for (size_t i = 0; i < std::size(values); ++i) {
    ASSERT_TRUE(file.Write("S", "K" + std::to_string(i), values[i]));
  }
  const IniFile again(dir.File("a.ini"));
  for (size_t i = 0; i < std::size(values); ++i) {
    EXPECT_EQ(again.Read("S", "K" + std::to_string(i)), values[i]) << i;
  }
}

TEST(IniFile, AValueWithALineBreakOrAnUnwritableFileIsNotWritten) {
  TempDir dir;
  IniFile file(dir.Write("a.ini", TextBytes("[S]\nK=old\n")));
  // A line break is refused before anything changes, so the value in memory and the bytes on disk
  // both stay as they were.
  EXPECT_FALSE(file.Write("S", "K", "two\nlines"));
  EXPECT_EQ(file.Read("S", "K"), "old");
  EXPECT_EQ(ReadText(file.path()), "[S]\nK=old\n");

  IniFile nowhere(dir.File("missing/folder/a.ini"));
  // A file in a folder that does not exist cannot be written, and the refused value is not kept in
  // memory either.
  EXPECT_FALSE(nowhere.Write("S", "K", "v"));
  EXPECT_EQ(nowhere.Read("S", "K"), std::nullopt);
}

// A file its owner made read-only keeps its bytes and its place, for the superuser too.
TEST(IniFile, AFileMadeReadOnlyIsLeftAsItIs) {
  TempDir dir;
  const std::string path = dir.Write("a.ini", TextBytes("; mine\n[S]\nK=old\n"));
  // Only the read bits remain. The unchanged inode and bytes, and the missing temporary file, show
  // that the write neither renamed over the file nor left anything behind.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  struct stat before {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  IniFile file(path);
  EXPECT_FALSE(file.Write("S", "K", "new"));
  struct stat after {};
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(ReadText(path), "; mine\n[S]\nK=old\n");
  EXPECT_FALSE(std::filesystem::exists(path + ".new"));
}

TEST(IniFile, SeveralValuesAreWrittenInOneGo) {
  TempDir dir;
  const std::string path = dir.Write("a.ini", TextBytes("[S]\nA=1\n[T]\nX=1\n"));
  IniFile file(path);
  // The value with a line break is left out, the others are written.
  EXPECT_FALSE(file.WriteValues("S", {{"A", "2"}, {"B", "two\nlines"}, {"C", " 3 "}}));
  // B is skipped, A changes in place, and C is appended in quotes because of its spaces.
  EXPECT_EQ(ReadText(path), "[S]\nA=2\nC=\" 3 \"\n[T]\nX=1\n");
  EXPECT_TRUE(file.WriteValues("T", {{"X", "2"}, {"Y", "3"}}));
  EXPECT_EQ(ReadText(path), "[S]\nA=2\nC=\" 3 \"\n[T]\nX=2\nY=3\n");

  // A save that fails (the disk is full) changes nothing, in the file or in memory.
  {
    // The size limit lasts only for this scope, so the checks below run without it.
    const testsupport::FileSizeLimit full(8);
    ASSERT_TRUE(full.set());
    EXPECT_FALSE(file.WriteValues("S", {{"A", "9"}, {"D", "4"}}));
  }
  // Memory rolls back along with the failed save: A keeps 2 and D never appears.
  EXPECT_EQ(file.Read("S", "A"), "2");
  EXPECT_EQ(file.Read("S", "D"), std::nullopt);
  EXPECT_EQ(ReadText(path), "[S]\nA=2\nC=\" 3 \"\n[T]\nX=2\nY=3\n");
}

TEST(IniFile, AWriteReplacesTheFileWholeKeepingItsModeAndLink) {
  // Runs once on the file itself and once through a relative symbolic link; both runs must write
  // to the target and leave the link as a link.
  for (const bool throughLink : {false, true}) {
    TempDir dir;
    const std::string target = dir.Write("a.ini", TextBytes("[S]\nK=old\n"));
    // A mode other than the default shows that the mode is copied onto the replacement file.
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    std::filesystem::create_symlink("a.ini", dir.File("link.ini"));
    // A file of the temporary name, whoever made it, stays as it is.
    dir.Write("a.ini.new", TextBytes("[S]\nK=half"));
    struct stat before {};
    ASSERT_EQ(stat(target.c_str(), &before), 0);

    IniFile file(throughLink ? dir.File("link.ini") : target);
    ASSERT_TRUE(file.Write("S", "K", "new")) << throughLink;
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.ini"))) << throughLink;
    EXPECT_EQ(ReadText(target), "[S]\nK=new\n") << throughLink;
    struct stat after {};
    ASSERT_EQ(stat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0640u) << throughLink;
    // Renamed over the old file rather than rewritten in place.
    EXPECT_NE(after.st_ino, before.st_ino) << throughLink;
    // The stray file of that name is untouched and no numbered variant appears, yet the inode
    // changed, so the new file was written under some other name and then renamed.
    EXPECT_EQ(ReadText(target + ".new"), "[S]\nK=half") << throughLink;
    EXPECT_FALSE(std::filesystem::exists(target + ".new1")) << throughLink;
  }
}

TEST(IniFile, AWriteThatFailsLeavesTheFileAsItWas) {
  TempDir dir;
  const std::string path = dir.Write("a.ini", TextBytes("[S]\nK=old\n"));
  // A folder holds the temporary name, and the disk is full.
  std::filesystem::create_directories(path + ".new/inside");
  IniFile file(path);
  {
    const testsupport::FileSizeLimit full(4);
    ASSERT_TRUE(full.set());
    EXPECT_FALSE(file.Write("S", "K", "new"));
  }
  EXPECT_EQ(file.Read("S", "K"), "old");
  EXPECT_EQ(ReadText(path), "[S]\nK=old\n");
  // The folder at that name survives, and no numbered temporary file is left behind.
  EXPECT_TRUE(std::filesystem::is_directory(path + ".new/inside"));
  EXPECT_FALSE(std::filesystem::exists(path + ".new1"));
}

TEST(IniFile, WritingKeepsLineBreaksAndTheByteOrderMark) {
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    const char* name;
    std::optional<std::string> before;  // nothing: there is no file
    std::string after;                  // once K is changed and N added
  };
  // Line breaks follow those of the first line and the byte order mark stays. A missing final
  // break is added for the changed and new lines, and a new file uses LF.
  const Case cases[] = {
      {"LF", "; c\n[S]\nK=old\n", "; c\n[S]\nK=new\nN=added\n"},
      {"CR LF", "; c\r\n[S]\r\nK=old\r\n", "; c\r\n[S]\r\nK=new\r\nN=added\r\n"},
      {"mark, LF", bom + "[S]\nK=old\n", bom + "[S]\nK=new\nN=added\n"},
      {"mark, CR LF, no break at the end", bom + "[S]\r\nK=old",
       bom + "[S]\r\nK=new\r\nN=added\r\n"},
      // Mixed breaks become those of the first line.
      {"CR LF, then LF", "[S]\r\nK=old\nM=1\n", "[S]\r\nK=new\r\nM=1\r\nN=added\r\n"},
      {"no file", std::nullopt, "[S]\nK=new\nN=added\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string path =
        c.before ? dir.Write("a.ini", TextBytes(*c.before)) : dir.File("a.ini");
    IniFile file(path);
    ASSERT_TRUE(file.Write("S", "K", "new")) << c.name;
    ASSERT_TRUE(file.Write("S", "N", "added")) << c.name;
    EXPECT_EQ(ReadText(path), c.after) << c.name;
    // The mark is no part of the first line when read again.
    const IniFile again(path);
    EXPECT_EQ(again.Read("S", "K"), "new") << c.name;
    EXPECT_EQ(again.Read("S", "N"), "added") << c.name;
  }
}

TEST(IniFile, AFileNotReadCompletelyIsNeverWritten) {
  constexpr size_t kBound = IniFile::kMaxFileSize;
  const std::string head = "[S]\nK=old\n";
  // `size` bytes whose last line "Cut=xxx..." ends at the end of the file.
  const auto filled = [&](size_t size) {
    // The head is 10 bytes, "Cut=" is 4 and the newline is 1, so size - 15 x's make exactly size
    // bytes; for size 20, that is 5 x's.
    return TextBytes(head + "Cut=" + std::string(size - head.size() - 5, 'x') + "\n");
  };
  struct Case {
    const char* name;
    std::function<std::string(const TempDir&)> make;  // makes the file and gives its path
    std::optional<std::string> incomplete;
    std::optional<std::string> k;    // K as read
    std::optional<std::string> cut;  // Cut as read
  };
  const Case cases[] = {
      {"as large as the bound",
       [&](const TempDir& dir) { return dir.Write("a.ini", filled(kBound)); }, std::nullopt, "old",
       std::string(kBound - head.size() - 5, 'x')},
      // The line that goes on past the bound is not read cut in half.
      {"a byte over the bound",
       [&](const TempDir& dir) { return dir.Write("a.ini", filled(kBound + 1)); },
       "larger than 4 MiB", "old", std::nullopt},
      {"far over the bound",
       [&](const TempDir& dir) {
         // A file four times the bound, with the head at its start and a Tail section at its end.
         // The tail lies past the bound and must not be read.
         return dir.WriteSparse("a.ini", head, 4 * kBound, "\n[Tail]\nKeepMe=1\n");
       },
       "larger than 4 MiB", "old", std::nullopt},
      {"a pipe",
       [](const TempDir& dir) {
         const std::string path = dir.File("a.ini");
         // A failed mkfifo is reported, but the path is still returned, so the stat below then
         // fails the case.
         if (mkfifo(path.c_str(), 0644) != 0) ADD_FAILURE() << "mkfifo";
         return path;
       },
       "not a regular file", std::nullopt, std::nullopt},
      // Reading the process's memory at address 0 fails.
      {"a read error", [](const TempDir&) { return std::string("/proc/self/mem"); },
       "read error: Input/output error", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string path = c.make(dir);
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0) << c.name;
    // Only regular files inside the temp folder are read for comparison. Reading the pipe would
    // block, and the process memory file lies outside the folder.
    const bool ours = S_ISREG(before.st_mode) && path.starts_with(dir.path());
    const std::string bytes = ours ? ReadText(path) : "";

    IniFile file(path);
    EXPECT_EQ(file.incomplete(), c.incomplete) << c.name;
    EXPECT_EQ(file.Read("S", "K"), c.k) << c.name;
    EXPECT_EQ(file.Read("S", "Cut"), c.cut) << c.name;
    // No case yields the Tail section: in the oversized file it lies past the bound, and the other
    // files have none.
    EXPECT_EQ(file.Read("Tail", "KeepMe"), std::nullopt) << c.name;

    // Write succeeds exactly when the file was read completely.
    EXPECT_EQ(file.Write("S", "K", "new"), !c.incomplete) << c.name;
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0) << c.name;
    if (c.incomplete) {
      // A refused write keeps the old value in memory, the same inode and the same mode.
      EXPECT_EQ(file.Read("S", "K"), c.k) << c.name;
      EXPECT_EQ(after.st_ino, before.st_ino) << c.name;
      EXPECT_EQ(after.st_mode, before.st_mode) << c.name;
      // Compared as a whole, not printed: the file may be megabytes long.
      EXPECT_TRUE(!ours || ReadText(path) == bytes) << c.name;
    } else {
      std::string expected = bytes;
      // The expected bytes are the original ones with only K's value changed in place.
      expected.replace(expected.find("K=old"), 5, "K=new");
      EXPECT_EQ(file.Read("S", "K"), "new") << c.name;
      EXPECT_TRUE(ReadText(path) == expected) << c.name;
    }
    // No file of the temporary name is left beside the path after either outcome.
    EXPECT_FALSE(std::filesystem::exists(path + ".new")) << c.name;
  }
}

}  // namespace
