#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace vantrel {

// Appends to a fixed buffer, cutting what does not fit: the text is the first size - 1 bytes of
// what the pieces make together, always followed by a zero. The pieces are written as printf
// writes "%s", "%d", "%X", "%x" and "%.2f", without going through printf: every entry of a parse
// is formatted here.
class TextBuffer {
 public:
  TextBuffer(char* buffer, size_t size) : buffer_(buffer), size_(size) {
    if (size_ > 0) buffer_[0] = '\0';
  }

  TextBuffer& Add(std::string_view text) {
    if (length_ + 1 >= size_) return *this;
    const size_t count = std::min(text.size(), size_ - 1 - length_);
    std::memcpy(buffer_ + length_, text.data(), count);
    length_ += count;
    buffer_[length_] = '\0';
    return *this;
  }
  // A piece of at most kShort bytes whose kShort bytes from `text` on may all be read: with room
  // for them it is copied kShort bytes at once, which needs no call (the bytes after the piece
  // are written over by what follows).
  static constexpr size_t kShort = 32;
  TextBuffer& Short(const char* text, size_t count) {
    if (size_ - length_ <= kShort) return Add(std::string_view(text, count));
    std::memcpy(buffer_ + length_, text, kShort);
    length_ += count;
    buffer_[length_] = '\0';
    return *this;
  }
  // A text that may be null, as "%s" writes it. Names are short: they are copied up to their
  // zero without being measured first.
  TextBuffer& Text(const char* text) {
    if (text == nullptr) return Add("(null)");
    // Local pointers: a byte written through the buffer could otherwise be the length itself.
    char* out = buffer_ + length_;
    char* const last = buffer_ + size_ - 1;
    while (out < last && *text != '\0')
      *out++ = *text++;
    *out = '\0';
    length_ = static_cast<size_t>(out - buffer_);
    return *this;
  }
  // `count` blanks.
  TextBuffer& Blanks(size_t count) {
    static constexpr char kBlanks[] = "                ";
    while (count > 0) {
      const size_t part = std::min(count, sizeof kBlanks - 1);
      Add(std::string_view(kBlanks, part));
      count -= part;
    }
    return *this;
  }
  // "%d".
  TextBuffer& Int(int32_t value) {
    const uint32_t magnitude =
        value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    const size_t sign = value < 0 ? 1 : 0;
    char* at = Room(sign + DecimalDigits(magnitude));
    if (at == nullptr) return Fallback("%d", value);
    if (sign != 0) *at++ = '-';
    WriteDecimal(magnitude, at + DecimalDigits(magnitude));
    return *this;
  }
  // "%X" (upper) or "%x".
  TextBuffer& Hex(uint32_t value, bool upper = true) {
    size_t count = 1;
    while (count < 8 && (value >> (4 * count)) != 0)
      ++count;
    char* at = Room(count);
    if (at == nullptr) return Fallback(upper ? "%X" : "%x", value);
    const char* symbols = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    for (char* digit = at + count; digit != at; value >>= 4)
      *--digit = symbols[value & 0xF];
    return *this;
  }
  // "%.2f" of a float. A float times 100 is exact in a double (at most 24 + 7 significant
  // bits), so rounding that product to a whole number in the current rounding mode rounds the
  // exact value as printf does; huge values and those that are not numbers go through printf.
  TextBuffer& Fixed2(float value) {
    const double wide = value;
    if (!std::isfinite(wide) || std::fabs(wide) >= 1e15) return Fallback("%.2f", wide);
    // Below 1e17: a signed conversion is exact and needs no adjustment.
    const auto hundredths =
        static_cast<uint64_t>(static_cast<int64_t>(std::fabs(RoundedToWhole(wide * 100.0))));
    const uint64_t whole = hundredths / 100;
    const auto fraction = static_cast<unsigned>(hundredths % 100);
    const size_t sign = std::signbit(wide) ? 1 : 0;
    const size_t digits = DecimalDigits(whole);
    char* at = Room(sign + digits + 3);
    if (at == nullptr) return Fallback("%.2f", wide);
    if (sign != 0) *at++ = '-';
    WriteDecimal(whole, at + digits);
    at += digits;
    at[0] = '.';
    at[1] = static_cast<char>('0' + fraction / 10);
    at[2] = static_cast<char>('0' + fraction % 10);
    return *this;
  }

  size_t length() const { return length_; }

 private:
  // Where `count` bytes (and the zero after them) go when they fit, the length already counting
  // them; null when they do not, and nothing is written.
  char* Room(size_t count) {
    if (size_ - length_ <= count) return nullptr;
    char* at = buffer_ + length_;
    length_ += count;
    buffer_[length_] = '\0';
    return at;
  }
  // A number near the end of the buffer, cut where the buffer ends.
  template <typename Value>
  TextBuffer& Fallback(const char* format, Value value) {
    char text[64];
    const int written = std::snprintf(text, sizeof text, format, value);
    return Add(std::string_view(text, written > 0 ? static_cast<size_t>(written) : 0));
  }
  static size_t DecimalDigits(uint64_t value) {
    size_t count = 1;
    for (; value >= 10000; value /= 10000)
      count += 4;
    if (value >= 1000) return count + 3;
    if (value >= 100) return count + 2;
    return value >= 10 ? count + 1 : count;
  }
  // The decimal digits of `value`, ending before `end`: two at a time, in 32 bits when it fits.
  static void WriteDecimal(uint64_t value, char* end) {
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    while (value > UINT32_MAX) {
      const auto pair = static_cast<unsigned>(value % 100);
      value /= 100;
      end -= 2;
      std::memcpy(end, kPairs + 2 * pair, 2);
    }
    auto small = static_cast<uint32_t>(value);
    while (small >= 100) {
      const unsigned pair = small % 100;
      small /= 100;
      end -= 2;
      std::memcpy(end, kPairs + 2 * pair, 2);
    }
    if (small >= 10) {
      std::memcpy(end - 2, kPairs + 2 * small, 2);
    } else {
      end[-1] = static_cast<char>('0' + small);
    }
  }

  // `value` rounded to a whole number in the current rounding mode, as nearbyint does: adding
  // and taking away 2^52 leaves no fraction bits (values from 2^52 up are whole already).
  static double RoundedToWhole(double value) {
    constexpr double kWhole = 4503599627370496.0;  // 2^52
    if (std::fabs(value) >= kWhole) return value;
    const double shifted = value >= 0 ? value + kWhole : value - kWhole;
    return value >= 0 ? shifted - kWhole : shifted + kWhole;
  }

  char* buffer_;
  size_t size_;
  size_t length_ = 0;
};

}  // namespace vantrel
