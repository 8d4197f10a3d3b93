/*
 * Reads an INI-style file into memory line by line and writes it back as a whole. The constructor
 * reads at most kMaxFileSize bytes, remembers a byte order mark and the line break of the first
 * line, and tags each line with the section it falls in. Read, ReadInteger and ReadBool find keys
 * case-insensitively through FindKey. Writes go through Set, which edits or inserts lines, then
 * Save, which rebuilds the text and replaces the file's contents; WriteValues restores the lines
 * when saving fails. A file that was not read completely is never written.
 */
#include "ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "platform/file_move.h"
#include "platform/file_open.h"

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Only blanks and tabs are dropped; a line of nothing else gives an empty view.
std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// Case folding covers ASCII A–Z only: "Quorvel" matches "QUORVEL", while other bytes, UTF-8
// included, must be equal.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// "[name]" -> name; nothing for a line that is not a section line.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  // Text after ']' is ignored: "[Quorvel] ; x" gives "Quorvel", and "[]" gives an empty name.
  if (line.size() < 2 || line.front() != '[') return std::nullopt;
  const size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

bool IsComment(std::string_view line) {
  line = Trim(line);
  return !line.empty() && line.front() == ';';
}

// The value as the file holds it: blanks dropped, enclosing quotes removed.
std::string_view Unquote(std::string_view value) {
  value = Trim(value);
  // Only one pair is removed: `"a"b"` gives `a"b`; a lone `"` stays.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

// `open`, `text` and `close` in one string. Appended to a reserved string rather than joined with
// operator+, which GCC 12 at -O2 and above misreads as an overlapping copy (-Wrestrict).
std::string Enclosed(char open, std::string_view text, char close) {
  std::string enclosed;
  enclosed.reserve(text.size() + 2);
  enclosed += open;
  enclosed += text;
  enclosed += close;
  return enclosed;
}

std::string Quoted(std::string_view value) {
  // A value is quoted only when Unquote would change it, so Read returns it intact: " && " is
  // written as `" && "` and read back with its blanks.
  if (Unquote(value) == value) return std::string(value);
  return Enclosed('"', value, '"');
}

struct FileText {
  std::string bytes;
  std::optional<std::string> incomplete;  // why `bytes` is not the whole file
};

std::string ErrorText(int error) {
  return std::generic_category().message(error);
}

// Reads the file at `path`, at most `limit` bytes of it; a missing file is an empty one. The
// configuration file is opened nowhere else.
FileText ReadFileText(const std::string& path, size_t limit) {
  FileText result;
  platform::OpenFile file;
  // A missing file yields no bytes and no incomplete mark, so it can still be written; the other
  // failures mark it incomplete.
  switch (platform::OpenForReading(path, file)) {
    case platform::OpenStatus::Ok:
      break;
    case platform::OpenStatus::Missing:
      return result;
    case platform::OpenStatus::NotRegular:
      result.incomplete = "not a regular file";
      return result;
    case platform::OpenStatus::Failed:
      result.incomplete = "cannot be opened: " + ErrorText(errno);
      return result;
  }
  result.bytes.reserve(std::min(static_cast<size_t>(file.size()), limit));
  char buffer[65536];
  for (uint64_t offset = 0;;) {
    const ssize_t count = file.ReadAt(offset, buffer, sizeof buffer);
    if (count < 0) {
      result.incomplete = "read error: " + ErrorText(errno);
      break;
    }
    if (count == 0) break;
    offset += static_cast<uint64_t>(count);
    // The bytes never exceed `limit`, so `room` cannot underflow. A file of exactly `limit` bytes
    // ends with a read of 0 and stays complete; one byte more keeps the part that fits and marks
    // it.
    const size_t room = limit - result.bytes.size();
    if (static_cast<size_t>(count) > room) {
      result.bytes.append(buffer, room);
      result.incomplete = "larger than " + std::to_string(limit >> 20) + " MiB";
      break;
    }
    result.bytes.append(buffer, static_cast<size_t>(count));
  }
  return result;
}

}  // namespace

// Accepts a leading '+', which from_chars alone rejects; trailing text or an out-of-range number
// gives nothing: "+12 " is 12, "12a" and "+" are nothing.
std::optional<int32_t> ParseInteger(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

IniFile::IniFile(std::string path) : path_(std::move(path)) {
  FileText file = ReadFileText(path_, kMaxFileSize);
  incomplete_ = std::move(file.incomplete);
  std::string_view rest = file.bytes;
  // The text after the last line break of a file that goes on may be a line cut in half.
  if (incomplete_) rest = rest.substr(0, rest.rfind('\n') + 1);
  if (rest.starts_with(kByteOrderMark)) {
    rest.remove_prefix(kByteOrderMark.size());
    byteOrderMark_ = true;
  }
  // A first line ending in "\r\n" makes Save end every line with "\r\n".
  if (const size_t end = rest.find('\n');
      end != std::string_view::npos && end > 0 && rest[end - 1] == '\r') {
    lineBreak_ = "\r\n";
  }

  std::string section;
  // Each line carries the section in effect, and a section line carries its own name. A final line
  // without '\n' is still taken, and a trailing '\n' adds no empty line.
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    std::string_view text = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    Line line{std::string(text), section, false};
    if (const auto name = SectionName(text)) {
      section = std::string(*name);
      line.section = section;
      line.isSection = true;
    }
    lines_.push_back(std::move(line));
  }
}

int IniFile::FindKey(std::string_view section, std::string_view key) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    // Lines before any section belong to section "". Comments and lines without '=' are skipped,
    // and the first matching key wins.
    if (line.isSection || !SameName(line.section, section) || IsComment(line.text)) continue;
    const size_t equals = line.text.find('=');
    if (equals == std::string::npos) continue;
    if (SameName(Trim(std::string_view(line.text).substr(0, equals)), key)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

std::optional<std::string> IniFile::Read(std::string_view section, std::string_view key) const {
  const int index = FindKey(section, key);
  if (index < 0) return std::nullopt;
  const std::string& text = lines_[static_cast<size_t>(index)].text;
  // The value is everything after the first '=': "a=b=c" reads as "b=c".
  return std::string(Unquote(std::string_view(text).substr(text.find('=') + 1)));
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                             int32_t fallback) const {
  const std::optional<std::string> value = Read(section, key);
  if (!value) return fallback;
  return ParseInteger(*value).value_or(fallback);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
  // Any nonzero integer is true; a value that is no integer, such as "yes", gives the fallback.
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

bool IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  // Each key is one line, so a value with a line break is refused.
  if (value.find_first_of("\r\n") != std::string_view::npos) return false;
  const std::string text = std::string(key) + "=" + Quoted(value);
  const int index = FindKey(section, key);
  if (index >= 0) {
    lines_[static_cast<size_t>(index)].text = text;
    return true;
  }
  // After the last line of the section, or in a new section at the end of the file.
  int last = -1;
  // The new line goes after the section's last non-blank line, leaving blank lines that separate
  // sections after it.
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (SameName(lines_[i].section, section) && !Trim(lines_[i].text).empty()) {
      last = static_cast<int>(i);
    }
  }
  // When the section is absent, a new section line is appended at the end and the key goes right
  // after it.
  if (last < 0) {
    lines_.push_back(Line{Enclosed('[', section, ']'), std::string(section), true});
    last = static_cast<int>(lines_.size()) - 1;
  }
  lines_.insert(lines_.begin() + last + 1, Line{text, lines_[static_cast<size_t>(last)].section});
  return true;
}

bool IniFile::Write(std::string_view section, std::string_view key, std::string_view value) {
  // Checked up front so that a refused value causes no save.
  if (incomplete_ || value.find_first_of("\r\n") != std::string_view::npos) return false;
  return WriteValues(section, {{std::string(key), std::string(value)}});
}

bool IniFile::WriteValues(std::string_view section,
                          const std::vector<std::pair<std::string, std::string>>& values) {
  if (incomplete_) return false;
  // Copied so that a failed Save leaves the lines as the file still has them.
  const std::vector<Line> kept = lines_;
  bool all = true;
  for (const auto& [key, value] : values)
    all = Set(section, key, value) && all;
  if (!Save()) {
    lines_ = kept;
    return false;
  }
  return all;
}

bool IniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
  return Write(section, key, std::to_string(value));
}

bool IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  return Write(section, key, value ? "1" : "0");
}

bool IniFile::Save() const {
  if (incomplete_) return false;
  // A byte order mark is written back only when the file had one.
  std::string text(byteOrderMark_ ? kByteOrderMark : "");
  for (const Line& line : lines_) {
    text += line.text;
    text += lineBreak_;
  }
  return platform::ReplaceFileContents(path_, text);
}
