/*
 * Looks up a string value in a Wine registry text file and maps the Windows path it holds to a
 * host path inside the prefix. WinePrefix picks the prefix, InstallPathInWinePrefix reads
 * InstallPath under kGameKey from its user.reg, and WindowsPathInWinePrefix resolves the drive
 * letter through the prefix's dosdevices folder. Quoted key paths and value names and data go
 * through DecodeWineString, which feeds plain bytes and escaped UTF-16 units to WineText to build
 * UTF-8. Any failure yields nullopt or an empty string.
 */
#include "platform/wine_registry.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/file_open.h"
#include "text_util.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using detail::EqualIgnoringAsciiCase;

// user.reg of a prefix in daily use is a few megabytes.
constexpr size_t kMaxRegistryFileSize = 64 * 1024 * 1024;

// Headers are compared after decoding and ignoring ASCII case; each "\\" in this literal is one
// backslash, which the file writes as a doubled backslash.
constexpr std::string_view kGameKey = "Software\\Blizzard Entertainment\\Warcraft III";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char lower = detail::LowerAscii(c);
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return -1;
}

// Builds UTF-8 from the mix that Wine writes: plain bytes, and UTF-16 units given by escapes
// (a character beyond the first plane comes as two \x escapes).
class WineText {
 public:
  // A high surrogate still waiting becomes U+FFFD before the byte; raw bytes pass through
  // unchanged, so UTF-8 already in the file survives.
  void Byte(char c) {
    FlushPending();
    text_ += c;
  }
  // A high and a low unit combine: \xd83d then \xde00 give U+1F600, four UTF-8 bytes. A lone low
  // surrogate reaches AppendUtf8 and becomes U+FFFD.
  void Unit(char32_t unit) {
    if (high_ != 0 && detail::IsLowSurrogate(unit)) {
      detail::AppendUtf8(text_, detail::CombineSurrogates(high_, unit));
      high_ = 0;
      return;
    }
    FlushPending();
    if (detail::IsHighSurrogate(unit)) {
      high_ = unit;
    } else {
      detail::AppendUtf8(text_, unit);
    }
  }
  // A trailing high surrogate becomes U+FFFD; text_ is moved out, leaving the object empty.
  std::string Finish() {
    FlushPending();
    return std::move(text_);
  }

 private:
  void FlushPending() {
    if (high_ != 0) detail::AppendUtf8(text_, 0xFFFD);
    high_ = 0;
  }

  std::string text_;
  // 0 means no high surrogate is waiting; a real high surrogate is never 0.
  char32_t high_ = 0;
};

// Decodes the escaped text that starts at line[at] and ends before the first unescaped `end`.
// Returns the offset after `end`, or npos when the line ends first.
size_t DecodeWineString(std::string_view line, size_t at, char end, std::string& out) {
  WineText text;
  while (at < line.size()) {
    const char c = line[at++];
    // The end character is tested before escapes, so an escaped \" or \] does not end the text.
    if (c == end) {
      out = text.Finish();
      return at;
    }
    if (c != '\\') {
      text.Byte(c);
      continue;
    }
    // A backslash at the end of the line leaves the text unterminated, so the result is npos.
    if (at == line.size()) break;
    const char escaped = line[at++];
    switch (escaped) {
      case 'a':
        text.Unit('\a');
        break;
      case 'b':
        text.Unit('\b');
        break;
      case 'e':
        text.Unit(0x1B);
        break;
      case 'f':
        text.Unit('\f');
        break;
      case 'n':
        text.Unit('\n');
        break;
      case 'r':
        text.Unit('\r');
        break;
      case 't':
        text.Unit('\t');
        break;
      case 'v':
        text.Unit('\v');
        break;
      case 'x': {
        // "\x" without a hex digit after it yields a plain 'x'.
        if (at == line.size() || HexDigit(line[at]) < 0) {
          text.Byte('x');
          break;
        }
        char32_t unit = 0;
        // At most four hex digits are read: "\x12345" gives unit 0x1234, followed by the byte '5'.
        for (int digits = 0; digits < 4 && at < line.size() && HexDigit(line[at]) >= 0; ++digits)
          unit = unit * 16 + static_cast<char32_t>(HexDigit(line[at++]));
        text.Unit(unit);
        break;
      }
      default:
        if (escaped >= '0' && escaped <= '7') {
          char32_t unit = static_cast<char32_t>(escaped - '0');
          // Up to three octal digits: "\101" gives 0x41, 'A'.
          for (int digits = 1; digits < 3 && at < line.size() && line[at] >= '0' && line[at] <= '7';
               ++digits)
            unit = unit * 8 + static_cast<char32_t>(line[at++] - '0');
          text.Unit(unit);
        } else {
          // \\, \", \[, \] and any other character stand for themselves.
          text.Byte(escaped);
        }
    }
  }
  return std::string_view::npos;
}

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

}  // namespace

std::optional<std::string> FindWineRegistryString(std::string_view fileText, std::string_view key,
                                                  std::string_view name) {
  // Every line that starts with '[' ends the previous key, including headers that fail to decode.
  bool inKey = false;
  size_t begin = 0;
  while (begin < fileText.size()) {
    const size_t feed = fileText.find('\n', begin);
    const size_t next = feed == std::string_view::npos ? fileText.size() : feed + 1;
    std::string_view line = fileText.substr(begin, next - begin);
    begin = next;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
      line.remove_suffix(1);

    // "[Software\\Blizzard Entertainment\\Warcraft III] 1700000000"
    if (StartsWith(line, "[")) {
      std::string path;
      // Anything after the closing ']', such as the timestamp, is ignored.
      inKey = DecodeWineString(line, 1, ']', path) != std::string_view::npos &&
              EqualIgnoringAsciiCase(path, key);
      continue;
    }
    if (!inKey) continue;

    // "InstallPath"="C:\\Games\\Warcraft III\\" or @="..."
    std::string valueName;
    size_t data = 0;
    // "@=" names the default value; valueName stays empty, so it matches only an empty name.
    if (StartsWith(line, "@=")) {
      data = 2;
    } else if (StartsWith(line, "\"")) {
      data = DecodeWineString(line, 1, '"', valueName);
      // The '=' must follow the closing quote directly.
      if (data == std::string_view::npos || data >= line.size() || line[data] != '=') continue;
      ++data;
    } else {
      continue;
    }
    if (!EqualIgnoringAsciiCase(valueName, name)) continue;

    std::string_view value = line.substr(data);
    // An optional "str(2):" prefix is skipped; any other typed value fails the quote check below.
    if (StartsWith(value, "str(2):")) value.remove_prefix(7);
    std::string text;
    // The first value with a matching name ends the search, even when its data is not a quoted
    // string.
    if (!StartsWith(value, "\"") || DecodeWineString(value, 1, '"', text) == std::string_view::npos)
      return std::nullopt;
    return text;
  }
  return std::nullopt;
}

std::optional<std::string> ReadWineRegistryString(const std::string& file, std::string_view key,
                                                  std::string_view name) {
  std::string text;
  if (ReadFileBounded(file, kMaxRegistryFileSize, text) != FileRead::Ok) return std::nullopt;
  return FindWineRegistryString(text, key, name);
}

std::string WindowsPathInWinePrefix(const std::string& prefix, std::string_view windowsPath) {
  // Only a "X:" drive form is accepted; "Games\X" gives an empty result.
  if (prefix.empty() || windowsPath.size() < 2 || windowsPath[1] != ':') return {};
  const char drive = detail::LowerAscii(windowsPath[0]);
  if (drive < 'a' || drive > 'z') return {};

  const fs::path devices = fs::path(prefix) / "dosdevices";
  const fs::path link = devices / (std::string(1, drive) + ":");
  std::error_code error;
  // symlink_status inspects the drive entry itself rather than the entry it leads to.
  const fs::file_status status = fs::symlink_status(link, error);
  fs::path root;
  if (!error && fs::exists(status)) {
    if (fs::is_symlink(status)) {
      const fs::path target = fs::read_symlink(link, error);
      if (error) return {};
      // A relative target resolves against dosdevices: "../drive_c" becomes the prefix's drive_c.
      root = target.is_absolute() ? target : (devices / target).lexically_normal();
    } else {
      root = link;
    }
  } else if (drive == 'c') {
    root = fs::path(prefix) / "drive_c";
  } else {
    return {};
  }

  std::string path = root.string();
  // Trailing slashes are dropped, but a bare "/" is kept.
  while (path.size() > 1 && path.back() == '/')
    path.pop_back();
  std::string_view rest = windowsPath.substr(2);
  const bool separated = !rest.empty() && (rest.front() == '\\' || rest.front() == '/');
  while (!rest.empty() && (rest.front() == '\\' || rest.front() == '/'))
    rest.remove_prefix(1);
  // "C:\Games\X\" becomes root + "/Games/X/", and "C:\" gives root + "/", while "C:" alone gives
  // just root.
  if (!rest.empty() || separated) path += '/';
  for (const char c : rest)
    path += c == '\\' ? '/' : c;
  return path;
}

std::string WinePrefix() {
  // A non-empty WINEPREFIX wins, then $HOME/.wine; with neither, the result is empty.
  if (const char* prefix = std::getenv("WINEPREFIX"); prefix != nullptr && *prefix) return prefix;
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home) return std::string(home) + "/.wine";
  return {};
}

std::string InstallPathInWinePrefix(const std::string& prefix) {
  if (prefix.empty()) return {};
  const std::optional<std::string> installPath =
      ReadWineRegistryString(prefix + "/user.reg", kGameKey, "InstallPath");
  // An empty stored path counts the same as a missing one.
  if (!installPath || installPath->empty()) return {};
  return WindowsPathInWinePrefix(prefix, *installPath);
}

std::string WineInstallPath() {
  return InstallPathInWinePrefix(WinePrefix());
}

}  // namespace platform
