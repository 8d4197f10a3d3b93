/*
 * Keeps the quick-information hints of the file browser in a fixed ring of entries, read from and
 * written to an INI-style file. Load resets the cache, then fills the counter and every entry from
 * the file; it keeps the file only when the file could be read completely. Insert and LookUp work
 * on the entries in memory, and nothing reaches the disk until Save writes them all back in one
 * call. QuickInfoText builds a hint with Russian labels, and ShownQuickHint swaps those labels for
 * translated ones when the hint is displayed.
 */
#include "quick_hint_cache.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "services/file_names.h"
#include "services/naming_template.h"
#include "services/replay_context.h"
#include "settings/ini_file.h"

namespace {

constexpr char kHintBreak[] = "<br>";

std::string NameKey(int index) {
  // "FileName" and 3 give "FileName3".
  return kQuickHintNameKey + std::to_string(index);
}
std::string TextKey(int index) {
  return kQuickHintTextKey + std::to_string(index);
}

// A value of the file is one line: a line break inside a text would make the file refuse the
// whole entry, and the name would then be saved without its own text.
std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\r', ' ');
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

}  // namespace

QuickHintCache::QuickHintCache() = default;
QuickHintCache::~QuickHintCache() = default;

bool QuickHintCache::Load(const std::string& path) {
  // The reset comes first, so every early return below leaves the cache without a file and with
  // default entries.
  file_.reset();
  entries_ = {};
  counter_ = 0;
  if (!PathExists(path)) return false;
  auto file = std::make_unique<IniFile>(path);
  if (file->incomplete()) return false;
  // The counter comes from a file anyone may edit: one outside the rotation starts it again
  // rather than pointing outside the entries.
  const int32_t counter = file->ReadInteger(kQuickHintSection, kQuickHintCounterKey, 0);
  counter_ = counter >= 0 && counter < kEntryCount ? counter : 0;
  for (int i = 0; i < kEntryCount; ++i) {
    Entry& entry = entries_[static_cast<size_t>(i)];
    // A missing key leaves the entry at "NULL".
    entry.FileName = file->Read(kQuickHintSection, NameKey(i)).value_or(kQuickHintEmpty);
    entry.Hint = file->Read(kQuickHintSection, TextKey(i)).value_or(kQuickHintEmpty);
  }
  file_ = std::move(file);
  return true;
}

bool QuickHintCache::Save() {
  if (!file_) return false;
  std::vector<std::pair<std::string, std::string>> values;
  values.reserve(2 * kEntryCount + 1);
  for (int i = 0; i < kEntryCount; ++i) {
    const Entry& entry = entries_[static_cast<size_t>(i)];
    values.emplace_back(NameKey(i), OneLine(entry.FileName));
    values.emplace_back(TextKey(i), OneLine(entry.Hint));
  }
  values.emplace_back(kQuickHintCounterKey, std::to_string(counter_));
  return file_->WriteValues(kQuickHintSection, values);
}

std::string QuickHintCache::LookUp(const std::string& fileName) const {
  if (busy_ || !file_) return fileName;
  for (const Entry& entry : entries_) {
    if (entry.FileName == fileName) return fileName + kHintBreak + entry.Hint;
  }
  return fileName;
}

void QuickHintCache::Insert(const std::string& fileName, const std::string& text) {
  if (busy_ || !file_) return;
  for (const Entry& entry : entries_) {
    // Only an exact pair is skipped. The same file name with another text takes a further entry,
    // and the older entry stays.
    if (entry.FileName == fileName && entry.Hint == text) return;
  }
  busy_ = true;
  ++counter_;
  if (counter_ == kEntryCount) counter_ = 0;
  // The entry written is always the one the counter pointed at before. 0 becomes 1 and writes
  // entry 0; 49 wraps to 0 and writes entry 49.
  const int index = counter_ == 0 ? kEntryCount - 1 : counter_ - 1;
  entries_[static_cast<size_t>(index)] = Entry{fileName, text};
  busy_ = false;
}

std::string QuickInfoText(const TQuorvel_Is_Here& context) {
  if (!HoldsCurrentResult(context) || context.Info == nullptr) return {};
  const GeneralInfo& info = *context.Info;
  std::string players = FileNameFromTemplate(context, "{Players}");
  // The expansion of a file name ends in ".w3g".
  players.resize(players.size() >= 4 ? players.size() - 4 : 0);
  // One value per label, in the order of kQuickInfoLabels; a missing map name becomes empty text.
  const std::string values[] = {info.MapName != nullptr ? info.MapName : "", context.GameTypeText,
                                context.VersionText, context.DurationText,
                                std::to_string(info.PlayerCount)};
  std::string text;
  for (size_t i = 0; i < std::size(kQuickInfoLabels); ++i) {
    text += kQuickInfoLabels[i] + values[i] + kHintBreak;
  }
  // The players follow the last break, so the text ends without a trailing "<br>".
  return text + players;
}

std::string ShownQuickHint(const std::string& hint) {
  std::string shown;
  size_t start = 0;
  for (size_t line = 0;; ++line) {
    const size_t end = hint.find(kHintBreak, start);
    // When no further break is found, the piece runs to the end of the hint.
    std::string text = hint.substr(start, end == std::string::npos ? end : end - start);
    // Line 0 is the file name; lines 1 to 5 hold the labels.
    if (line >= 1 && line <= std::size(kQuickInfoLabels)) {
      const std::string label = kQuickInfoLabels[line - 1];
      if (text.starts_with(label)) {
        text = TrText("QuickHint", kQuickInfoLabels[line - 1]) + text.substr(label.size());
      }
    }
    shown += text;
    if (end == std::string::npos) break;
    shown += kHintBreak;
    // Skips the four characters of the break to reach the start of the next piece.
    start = end + std::strlen(kHintBreak);
  }
  return shown;
}
