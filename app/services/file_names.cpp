/*
 * Checks and builds file names and paths. CheckFileName applies the general rules in a fixed
 * order, and CheckReplayFileName adds the replay rules on top. NameSafeText rewrites the same
 * refused characters. The rest are path helpers over plain bytes, and PathExists is UniqueName's
 * default test.
 */
#include "file_names.h"

#include <sys/stat.h>

#include <string_view>

#include "platform/wildcard.h"

namespace {

constexpr std::string_view kReplaySuffix = ".w3g";
// Characters that Windows refuses in a file name, besides the control characters.
constexpr std::string_view kRefusedCharacters = "\\:*?\"<>|";

// The byte is compared unsigned, so bytes from 0x80 up (parts of UTF-8 characters) pass.
bool IsRefusedCharacter(char c) {
  return static_cast<unsigned char>(c) < 0x20 ||
         kRefusedCharacters.find(c) != std::string_view::npos;
}

}  // namespace

// The first problem found wins in the order written: "a/b" padded to 300 bytes reports Slash, not
// TooLong. The length counts bytes, not characters.
FileNameProblem CheckFileName(std::string_view name) {
  if (name.empty()) return FileNameProblem::Empty;
  if (name == "." || name == "..") return FileNameProblem::DotName;
  for (const char c : name) {
    if (c == '/') return FileNameProblem::Slash;
  }
  for (const char c : name) {
    if (IsRefusedCharacter(c)) return FileNameProblem::RefusedCharacter;
  }
  if (name.size() > kMaxFileNameBytes) return FileNameProblem::TooLong;
  return FileNameProblem::None;
}

FileNameProblem CheckReplayFileName(std::string_view name) {
  const FileNameProblem problem = CheckFileName(name);
  if (problem != FileNameProblem::None) return problem;
  // front() has a character to read here, because an empty name already failed above. The name
  // ".w3g" itself stops here as Hidden.
  if (name.front() == '.') return FileNameProblem::Hidden;
  // The mask the listings take replays by; "?" asks for a name before the suffix.
  if (!platform::MatchWildcard("?*.w3g", name)) return FileNameProblem::NotReplay;
  return FileNameProblem::None;
}

// Works byte by byte and keeps the length: "1:05:30" gives "1-05-30", and UTF-8 bytes stay as they
// are.
std::string NameSafeText(std::string_view text) {
  std::string safe(text);
  for (char& c : safe) {
    if (c == '/' || IsRefusedCharacter(c)) c = '-';
  }
  return safe;
}

const char* FileNameProblemText(FileNameProblem problem) {
  switch (problem) {
    case FileNameProblem::None:
      return "the name is acceptable";
    case FileNameProblem::Empty:
      return "the name is empty";
    case FileNameProblem::DotName:
      return "the name is '.' or '..'";
    case FileNameProblem::Slash:
      return "the name has a '/' and would leave its folder";
    case FileNameProblem::RefusedCharacter:
      return "the name has a character that Windows refuses (\\ : * ? \" < > | or a control "
             "character)";
    case FileNameProblem::TooLong:
      return "the name is longer than 255 bytes";
    case FileNameProblem::Hidden:
      return "the name begins with '.' and would hide the replay";
    case FileNameProblem::NotReplay:
      return "the name does not end in '.w3g' after a name of its own";
  }
  // Reached only for a value outside the enumeration.
  return "";
}

// Each escaped byte becomes '%' and two upper-case hex digits, high nibble first: a space (0x20)
// gives "%20".
std::string FileUrlOf(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                            byte == '_' || byte == '~' || byte == '/';
    if (unreserved) {
      url += c;
    } else {
      url += '%';
      url += kHex[byte >> 4];
      url += kHex[byte & 0x0F];
    }
  }
  return url;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  // An empty folder gives the bare name, a relative path.
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

PathParts SplitPath(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {"", path};
  // A slash at the very start keeps "/" as the folder: "/a" gives {"/", "a"}. A trailing slash
  // gives an empty name.
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

bool PathExists(const std::string& path) {
  struct stat info {};
  // Any lstat failure gives false, not only a missing entry.
  return lstat(path.c_str(), &info) == 0;
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  // An empty path gives false before stat is called.
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string UniqueName(const std::string& path,
                       const std::function<bool(const std::string&)>& exists) {
  if (!exists(path)) return path;
  // The suffix is matched byte for byte, so "a.W3G" is numbered at its end as "a.W3G1".
  const bool replay =
      path.size() >= kReplaySuffix.size() &&
      std::string_view(path).substr(path.size() - kReplaySuffix.size()) == kReplaySuffix;
  const std::string stem = replay ? path.substr(0, path.size() - kReplaySuffix.size()) : path;
  const std::string suffix = replay ? std::string(kReplaySuffix) : std::string();
  // Counts up until "exists" answers false: with "x.w3g" and "x1.w3g" taken, "x2.w3g" is given.
  for (unsigned long long n = 1;; ++n) {
    std::string candidate = stem + std::to_string(n) + suffix;
    if (!exists(candidate)) return candidate;
  }
}
