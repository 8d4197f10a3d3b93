#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

// Texts kept one after the other in one buffer, each ended by a zero byte: the tens of thousands
// of action texts of a long game are two allocations instead of one each, and are copied and
// freed as quickly.
class TextList {
 public:
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;

    const_iterator() = default;
    const_iterator(const TextList* list, size_t index) : list_(list), index_(index) {}
    std::string_view operator*() const { return (*list_)[index_]; }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++index_;
      return before;
    }
    bool operator==(const const_iterator& other) const { return index_ == other.index_; }

   private:
    const TextList* list_ = nullptr;
    size_t index_ = 0;
  };
  using iterator = const_iterator;
  using value_type = std::string_view;

  TextList() = default;
  TextList(std::initializer_list<std::string_view> texts) {
    for (std::string_view text : texts)
      push_back(text);
  }

  void reserve(size_t count, size_t bytes) {
    starts_.reserve(count);
    bytes_.reserve(bytes);
  }
  void push_back(std::string_view text) {
    starts_.push_back(bytes_.size());
    bytes_.append(text);
    bytes_.push_back('\0');
  }

  size_t size() const { return starts_.size(); }
  bool empty() const { return starts_.empty(); }
  std::string_view operator[](size_t index) const {
    const size_t end = index + 1 < starts_.size() ? starts_[index + 1] : bytes_.size();
    return std::string_view(bytes_).substr(starts_[index], end - 1 - starts_[index]);
  }
  // Text `index` as a C string (up to its first zero byte).
  const char* c_str(size_t index) const { return bytes_.data() + starts_[index]; }
  std::string_view back() const { return (*this)[size() - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  bool operator==(const TextList& other) const = default;

 private:
  std::string bytes_;
  std::vector<size_t> starts_;
};
