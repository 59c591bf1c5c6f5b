#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
  explicit BoundedText(std::string_view text) { Assign(text); }

  // Replaces the text by the first N characters of `text`.
  void Assign(std::string_view text) {
    // A text filled whole, as a full column of the list is, is a copy of a known size.
    if (text.size() >= N) {
      std::memcpy(chars_.data(), text.data(), N);
      length_ = N;
    } else {
      std::memcpy(chars_.data(), text.data(), text.size());
      length_ = static_cast<std::uint8_t>(text.size());
    }
  }

  // Keeps the first characters of `text` that still fit; the rest is dropped.
  void Append(std::string_view text) {
    std::size_t taken = std::min(text.size(), N - length_);
    if (taken != 0) std::memcpy(chars_.data() + length_, text.data(), taken);
    length_ = static_cast<std::uint8_t>(length_ + taken);
  }

  constexpr void Append(char c) {
    if (length_ < N) chars_[length_++] = c;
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
