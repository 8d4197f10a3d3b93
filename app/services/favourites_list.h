#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The favourites: the user's own ordered list of replays from any folders, kept while the
// program runs and stored in list files - "Fav.qvf" in the program folder, and ".fav" files
// the user saves and loads.
//
// List file format: one record per entry, in list order: the file name, a space, the folder, a
// space and a carriage return (byte 13, no line feed). Inside a name or folder every space is
// written as '*'. Reading splits the file into words at white space (space, tab, carriage
// return, line feed, vertical tab, form feed) and takes them two by two, name first; a last
// record of one word takes the folder of the record before it (an empty folder when there is
// none). An empty file is an empty list.
//
// Names here are bytes and may hold what the format itself uses: a '*', a tab or a line break is
// a valid byte of a file name. Such bytes and the backslash are written as a backslash and two
// lowercase hex digits ("\2a" for '*'), so that every name reads back as it was. A list that
// holds none of them - every list of names a Windows file system accepts - is written exactly
// in the plain format above; when reading, a backslash that is not followed by two hex digits
// (or by "00") is an ordinary byte. A zero byte, which no file name holds, separates words like
// white space, so that no entry read from a file holds one. Words are not limited in length.

inline constexpr char kFavouritesFileName[] = "Fav.qvf";
inline constexpr char kFavouritesListExtension[] = ".fav";
// The most of a list file that is read: some hundred thousand entries. A larger file is refused
// rather than read in part.
inline constexpr size_t kFavouritesFileLimit = 32u << 20;

struct Favourite {
  std::string Name;    // the file name, without its folder
  std::string Folder;  // its folder, ending in '/'
  // The replay's path: the folder followed by the name.
  std::string Path() const { return Folder + Name; }
  bool operator==(const Favourite&) const = default;
};

// The list file text of `entries`.
std::string FormatFavourites(const std::vector<Favourite>& entries);
// The entries of a list file text. Any bytes give a list; nothing is refused.
std::vector<Favourite> ParseFavourites(std::string_view text);

// Whether `path` is an existing file (anything but a folder, links followed).
bool IsExistingFile(const std::string& path);

// `path` split after its last '/' into a favourite: the name after it, the folder up to and
// including it (empty when `path` has no '/').
Favourite FavouriteOfPath(const std::string& path);

// `path` with `extension` (".fav") added when its file name has no extension of its own, as a
// save dialog completes a typed name: "mine" gives "mine.fav", "mine.txt" stays.
std::string WithDefaultExtension(const std::string& path, const std::string& extension);

enum class FavouritesLoad {
  Loaded,
  Missing,   // no file of that name: the list is unchanged
  Failed,    // it cannot be read (no permission, no regular file): the list is unchanged
  TooLarge,  // larger than kFavouritesFileLimit: the list is unchanged
};

class FavouritesList {
 public:
  const std::vector<Favourite>& entries() const { return entries_; }
  size_t size() const { return entries_.size(); }
  const Favourite& at(size_t index) const { return entries_.at(index); }

  // Appends an entry (duplicates are allowed). A folder without its trailing '/' gets one (an
  // empty folder stays empty).
  void Add(const std::string& name, const std::string& folder);
  // Removes the entry at `index`; the later ones move up. False when there is none.
  bool Remove(size_t index);
  // Empties the list.
  void Clear() { entries_.clear(); }
  // Removes every entry whose path is not an existing file (as `exists` decides); the others
  // keep their order. The indices removed, in ascending order.
  std::vector<size_t> DropMissing(
      const std::function<bool(const std::string&)>& exists = IsExistingFile);

  // Replaces the list by the list file at `path`. Any answer but Loaded leaves the list as it
  // was.
  FavouritesLoad Load(const std::string& path);
  // Writes the list to `path`, creating the file or replacing it as a whole: a file is never left
  // half-written, and one that exists stays as it was when the write fails. Anything but a
  // regular file under the name (a folder, a pipe, a device) is refused and left as it is.
  // False on failure.
  // The list does not change.
  bool Save(const std::string& path) const;

 private:
  std::vector<Favourite> entries_;
};
