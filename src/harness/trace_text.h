// SPDX-License-Identifier: MIT
#pragma once
// Text that grows at its end through a pointer, for the trace's records: room for what comes
// next (a field's name, a number, a turn's random values) is made once, then it is written a
// byte at a time with no check of each, and the end moved past it. A string would check its
// room, and call the C library, for every piece: a record has a score of them.
#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

namespace piramelo::harness {

class TraceText {
 public:
  // Where the next byte goes, with room for `most` bytes from there.
  char* room(std::size_t most) {
    if (space_.size() - size_ < most) grow(most);
    return space_.data() + size_;
  }
  // The bytes from room() up to `end` are written.
  void grewTo(const char* end) { size_ = static_cast<std::size_t>(end - space_.data()); }
  void append(std::string_view text) {
    // An empty text may have no bytes at all to copy from (a null pointer memcpy must not get).
    if (text.empty()) return;
    std::memcpy(room(text.size()), text.data(), text.size());
    size_ += text.size();
  }
  void append(char c) {
    *room(1) = c;
    ++size_;
  }

  bool empty() const { return size_ == 0; }
  char back() const { return space_[size_ - 1]; }
  // Back to no text, keeping the room.
  void clear() { size_ = 0; }
  std::string_view view() const { return {space_.data(), size_}; }

 private:
  // Rare (the room is kept from record to record), and kept out of the writers, which would
  // otherwise save and restore registers for it at every piece.
  [[gnu::noinline]] void grow(std::size_t most) { space_.resize(2 * (size_ + most)); }

  std::vector<char> space_;
  std::size_t size_ = 0;
};

}  // namespace piramelo::harness
