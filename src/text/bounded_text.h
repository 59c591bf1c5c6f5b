#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace asc2grp {

// A text of at most N code page 437 characters, held without the heap. Storing a
// longer text keeps its first N characters, the way every answer and column of the
// program is cut to its width.
template <std::size_t N>
class BoundedText {
  static_assert(N <= 255, "a bounded text holds at most 255 characters");

 public:
  static constexpr std::size_t Capacity = N;

  constexpr BoundedText() = default;
  constexpr explicit BoundedText(std::string_view text) { Append(text); }

  // Keeps the first characters of `text` that still fit; the rest is dropped.
  constexpr void Append(std::string_view text) {
    std::size_t taken = std::min(text.size(), N - length_);
    std::copy_n(text.data(), taken, chars_.data() + length_);
    length_ = static_cast<std::uint8_t>(length_ + taken);
  }

  constexpr void Append(char c) {
    if (length_ < N) chars_[length_++] = c;
  }

  // Shortens the text to its first `length` characters; a longer length changes nothing.
  constexpr void Truncate(std::size_t length) {
    if (length < length_) length_ = static_cast<std::uint8_t>(length);
  }

  constexpr void Clear() { length_ = 0; }

  [[nodiscard]] constexpr std::string_view View() const { return {chars_.data(), length_}; }
  [[nodiscard]] constexpr std::size_t Length() const { return length_; }
  [[nodiscard]] constexpr bool Empty() const { return length_ == 0; }
  [[nodiscard]] constexpr bool Full() const { return length_ == N; }

 private:
  std::array<char, N> chars_{};
  std::uint8_t length_ = 0;
};

}  // namespace asc2grp
