/*
 * Serves the entries of a list of IDs a page at a time: At reads a page through the library when
 * first asked and keeps it, and Assign drops every page read.
 */
#include "replay_list.h"

#include <algorithm>
#include <span>
#include <utility>

#include "replay_library.h"

ReplayEntry* ReplayList::At(size_t index) {
  if (index >= ids_.size()) return nullptr;
  const size_t pageIndex = index / kPageSize;
  std::unique_ptr<Page>& page = pages_[pageIndex];
  if (!page) {
    page = std::make_unique<Page>();
    const size_t first = pageIndex * kPageSize;
    const size_t count = std::min(kPageSize, ids_.size() - first);
    page->entries.resize(count);
    library_.ReadEntries(std::span<const int32_t>(ids_.data() + first, count), page->entries);
  }
  return page->entries[index % kPageSize].get();
}

void ReplayList::Assign(std::vector<int32_t> ids) {
  ids_ = std::move(ids);
  pages_.clear();
  // Rounds up, so 130 IDs with pages of 64 give 3 pages, the last holding 2.
  pages_.resize((ids_.size() + kPageSize - 1) / kPageSize);
}
