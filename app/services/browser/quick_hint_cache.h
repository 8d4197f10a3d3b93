#pragma once

#include <array>
#include <memory>
#include <string>

#include "services/translation.h"

class IniFile;
struct TQuorvel_Is_Here;

// The file of the cache in the program folder.
inline constexpr char kQuickHintFileName[] = "qhint.qvh";
// Its one section and keys: the rotation counter, and per entry "FileName<i>" and "Hint<i>".
inline constexpr char kQuickHintSection[] = "qhint";
inline constexpr char kQuickHintCounterKey[] = "defaultN";
inline constexpr char kQuickHintNameKey[] = "FileName";
inline constexpr char kQuickHintTextKey[] = "Hint";
// What an entry holds before anything was stored in it.
inline constexpr char kQuickHintEmpty[] = "NULL";
// The labels of the lines of the quick information, in their order, as the cache stores them
// (in Russian whatever the program's language: the file reads the same in every language).
inline constexpr const char* kQuickInfoLabels[] = {
    QT_TRANSLATE_NOOP("QuickHint", "Карта: "),
    QT_TRANSLATE_NOOP("QuickHint", "Тип: "),
    QT_TRANSLATE_NOOP("QuickHint", "Версия:"),
    QT_TRANSLATE_NOOP("QuickHint", "Продолжительность:"),
    QT_TRANSLATE_NOOP("QuickHint", "Число игроков: "),
};

// The quick information of the file browser: a short description of each of the last 50
// analysed replays, by file name (without folder), kept in "qhint.qvh" across runs. The entries
// are reused in strict rotation, the oldest first. Texts may hold the line-break mark "<br>".
//
// The cache works only on a file that exists when it is loaded: without one, every look-up gives
// the bare file name, inserts are not kept and nothing is read or written.
class QuickHintCache {
 public:
  static constexpr int kEntryCount = 50;

  struct Entry {
    std::string FileName = kQuickHintEmpty;
    std::string Hint = kQuickHintEmpty;
  };

  QuickHintCache();
  ~QuickHintCache();
  QuickHintCache(const QuickHintCache&) = delete;
  QuickHintCache& operator=(const QuickHintCache&) = delete;

  // Reads the counter and the 50 entries of the file at `path`. False (and the cache without a
  // file) when there is no file there or it cannot be read completely.
  bool Load(const std::string& path);
  // Writes the 50 entries in index order, then the counter. False without a file or when the
  // file cannot be written.
  bool Save();

  // The file name + "<br>" + the text of the first entry (in index order) holding exactly that
  // file name; the file name alone when there is none, while the cache is busy, or without a file.
  std::string LookUp(const std::string& fileName) const;
  // Stores `text` for `fileName` in the next entry of the rotation, unless an entry already
  // holds both. Nothing happens while the cache is busy or without a file.
  void Insert(const std::string& fileName, const std::string& text);

  bool HasFile() const { return file_ != nullptr; }
  // Set while an insert runs: a look-up or insert that comes in meanwhile (from an event loop
  // run inside a long operation) does not touch the entries.
  bool Busy() const { return busy_; }
  void SetBusy(bool busy) { busy_ = busy; }
  // The rotation counter, 0 to 49: the entry written last is counter - 1 (49 for 0).
  int Counter() const { return counter_; }
  const Entry& At(int index) const { return entries_.at(static_cast<size_t>(index)); }

 private:
  std::unique_ptr<IniFile> file_;
  std::array<Entry, kEntryCount> entries_;
  int counter_ = 0;
  bool busy_ = false;
};

// The quick information of the replay `context` holds after its analysis: map, type, version,
// duration, number of players and the players ("{Players}" of the naming templates), joined by
// "<br>". Empty when the context holds no result.
std::string QuickInfoText(const TQuorvel_Is_Here& context);

// A hint of QuickHintCache::LookUp as it is shown: the labels of the lines of the quick
// information (the lines after the file name, in the order QuickInfoText writes them) in the
// program's language. Any other line, and a label out of its place, stays as it is.
std::string ShownQuickHint(const std::string& hint);
