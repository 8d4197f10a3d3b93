#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A configuration file of sections and key=value lines, read the way the Windows profile
// functions read one: section and key names ignore letter case, blanks around names and values
// are dropped, and a value enclosed in double quotes loses them. Everything else in the file
// (comments, other sections, other keys, their order) is kept when a value is written.
//
// Writing keeps the file's line breaks (those of its first line, CR LF or LF; LF in a new file)
// and a leading UTF-8 byte-order mark.
//
// A file that could not be read completely (larger than kMaxFileSize, a read error, not a regular
// file) is never written: writing it would lose what was not read.
//
// Each write goes to the file at once. A value that would not read back as it is (leading or
// trailing blanks, enclosing quotes) is written in double quotes, so every single-line text
// round-trips.
class IniFile {
 public:
  // Files larger than this are read only up to it: a configuration file is a few kilobytes.
  static constexpr size_t kMaxFileSize = 4u << 20;

  // Reads `path` (a missing file is an empty one).
  explicit IniFile(std::string path);

  const std::string& path() const { return path_; }
  // Why the file was not read completely ("larger than 4 MiB", "read error: ..."), or nothing
  // when it was. What was read is kept, less a last line that may be cut, but every write fails.
  const std::optional<std::string>& incomplete() const { return incomplete_; }

  // The value of `key` in `section`, or nothing when the key is not there.
  std::optional<std::string> Read(std::string_view section, std::string_view key) const;
  // The value as a decimal integer, or `fallback` when the key is missing or not a number.
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t fallback) const;
  // True for a non-zero number; `fallback` when the key is missing or not a number.
  bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

  // Sets the value (adding the section and the key at their ends when missing) and writes the
  // file. False when the file cannot be written, was not read completely or the value holds a
  // line break; the value in memory is unchanged then.
  bool Write(std::string_view section, std::string_view key, std::string_view value);
  bool WriteInteger(std::string_view section, std::string_view key, int32_t value);
  bool WriteBool(std::string_view section, std::string_view key, bool value);
  // Sets the values in their order, as Write does, and writes the file once. False when a value
  // holds a line break (that key is left as it is, the others are set) or when the file cannot be
  // written or was not read completely (nothing changes in memory then).
  bool WriteValues(std::string_view section,
                   const std::vector<std::pair<std::string, std::string>>& values);

 private:
  struct Line {
    std::string text;     // the line as it stands in the file, without its line break
    std::string section;  // the section it belongs to (for section lines: their own name)
    bool isSection = false;
  };

  // Index of the line holding `key` in `section`, or -1.
  int FindKey(std::string_view section, std::string_view key) const;
  // Sets the value in memory only; false for a value holding a line break.
  bool Set(std::string_view section, std::string_view key, std::string_view value);
  bool Save() const;

  std::string path_;
  std::vector<Line> lines_;
  std::optional<std::string> incomplete_;
  bool byteOrderMark_ = false;
  std::string_view lineBreak_ = "\n";
};

// Parses a whole decimal integer (an optional sign, digits, surrounding blanks allowed) that fits
// 32 bits.
std::optional<int32_t> ParseInteger(std::string_view text);
