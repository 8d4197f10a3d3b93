#include "favourites_list.h"

#include <filesystem>
#include <system_error>

#include "platform/file_move.h"
#include "platform/file_open.h"

namespace {

bool IsSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == '\0';
}

// Bytes written as a backslash and two hex digits: those that would split or change a word.
bool IsEscaped(char c) {
  return c == '*' || c == '\\' || (c != ' ' && c != '\0' && IsSeparator(c));
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendWord(std::string& out, const std::string& word) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (const char c : word) {
    if (c == ' ') {
      out += '*';
    } else if (IsEscaped(c)) {
      const auto byte = static_cast<unsigned char>(c);
      out += '\\';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
}

std::string DecodeWord(std::string_view word) {
  std::string out;
  out.reserve(word.size());
  for (size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    if (c == '*') {
      out += ' ';
      continue;
    }
    if (c == '\\' && i + 2 < word.size()) {
      const int high = HexValue(word[i + 1]);
      const int low = HexValue(word[i + 2]);
      // "\00" stays as it is: no name holds a zero byte.
      if (high >= 0 && low >= 0 && (high | low) != 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += c;
  }
  return out;
}

}  // namespace

std::string FormatFavourites(const std::vector<Favourite>& entries) {
  std::string text;
  for (const Favourite& entry : entries) {
    // A record is two words and no word is empty: an empty one would pair every later word with
    // the wrong one. An entry without a name names no file; one without a folder (a list of one
    // word) names the same file from "./".
    if (entry.Name.empty()) continue;
    AppendWord(text, entry.Name);
    text += ' ';
    AppendWord(text, entry.Folder.empty() ? std::string("./") : entry.Folder);
    text += " \r";
  }
  return text;
}

std::vector<Favourite> ParseFavourites(std::string_view text) {
  std::vector<Favourite> entries;
  // The folder of the record before, for a last record of one word; for a list of one word, the
  // folder "./", which names the same file as the word alone (no word of a record is empty).
  std::string folder = "./";
  size_t at = 0;
  const auto nextWord = [&](std::string_view& word) {
    while (at < text.size() && IsSeparator(text[at]))
      ++at;
    const size_t start = at;
    while (at < text.size() && !IsSeparator(text[at]))
      ++at;
    word = text.substr(start, at - start);
    return !word.empty();
  };
  std::string_view name;
  std::string_view folderWord;
  while (nextWord(name)) {
    if (nextWord(folderWord)) folder = DecodeWord(folderWord);
    entries.push_back(Favourite{DecodeWord(name), folder});
  }
  return entries;
}

bool IsExistingFile(const std::string& path) {
  // A zero byte would end the path early and name another file.
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

Favourite FavouriteOfPath(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return Favourite{path, std::string()};
  return Favourite{path.substr(slash + 1), path.substr(0, slash + 1)};
}

std::string WithDefaultExtension(const std::string& path, const std::string& extension) {
  const size_t slash = path.rfind('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  if (nameStart >= path.size()) return path;
  const size_t dot = path.rfind('.');
  if (dot != std::string::npos && dot > nameStart) return path;
  return path + extension;
}

void FavouritesList::Add(const std::string& name, const std::string& folder) {
  Favourite entry{name, folder};
  if (!entry.Folder.empty() && entry.Folder.back() != '/') entry.Folder += '/';
  entries_.push_back(std::move(entry));
}

bool FavouritesList::Remove(size_t index) {
  if (index >= entries_.size()) return false;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

std::vector<size_t> FavouritesList::DropMissing(
    const std::function<bool(const std::string&)>& exists) {
  std::vector<size_t> removed;
  std::vector<Favourite> kept;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (exists(entries_[i].Path())) {
      kept.push_back(std::move(entries_[i]));
    } else {
      removed.push_back(i);
    }
  }
  entries_ = std::move(kept);
  return removed;
}

FavouritesLoad FavouritesList::Load(const std::string& path) {
  std::string text;
  switch (platform::ReadFileBounded(path, kFavouritesFileLimit, text)) {
    case platform::FileRead::Ok:
      break;
    case platform::FileRead::Missing:
      return FavouritesLoad::Missing;
    case platform::FileRead::TooLarge:
      return FavouritesLoad::TooLarge;
    case platform::FileRead::Failed:
      return FavouritesLoad::Failed;
  }
  entries_ = ParseFavourites(text);
  return FavouritesLoad::Loaded;
}

bool FavouritesList::Save(const std::string& path) const {
  // A pipe, a device or a folder under the name is left alone: the rename would replace it.
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) return false;
  if (error && error != std::errc::no_such_file_or_directory) return false;
  return platform::ReplaceFileContents(path, FormatFavourites(entries_));
}
