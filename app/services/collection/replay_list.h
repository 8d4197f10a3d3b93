#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "collection_records.h"

class CReplayLibrary;

// The replays of a group or of a search, in the order of the statement's rows. The list holds
// their IDs; an entry is read from the database when it is first asked for, together with the
// entries around it, so that a list of a hundred thousand replays is made at once and a window
// reads only what it shows. Entries stay valid until the list is filled again or emptied.
class ReplayList {
 public:
  // The number of entries read from the database at once.
  static constexpr size_t kPageSize = 64;

  explicit ReplayList(CReplayLibrary& library) : library_(library) {}
  ReplayList(const ReplayList&) = delete;
  ReplayList& operator=(const ReplayList&) = delete;

  size_t size() const { return ids_.size(); }
  bool empty() const { return ids_.empty(); }
  int32_t IdAt(size_t index) const { return ids_[index]; }
  const std::vector<int32_t>& Ids() const { return ids_; }

  // The entry at `index`; null for an index past the end, for a replay deleted since the list
  // was made, and when its page could not be read (that failure was reported; the page is not
  // read again).
  ReplayEntry* At(size_t index);

  // Replaces the list (emptying every entry read).
  void Assign(std::vector<int32_t> ids);
  void Clear() { Assign({}); }

 private:
  struct Page {
    std::vector<std::unique_ptr<ReplayEntry>> entries;  // by index within the page
  };

  CReplayLibrary& library_;
  std::vector<int32_t> ids_;
  std::vector<std::unique_ptr<Page>> pages_;  // null: not read yet
};
