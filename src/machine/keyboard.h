// SPDX-License-Identifier: MIT
#pragma once
// The keyboard buffer. A key is text: one character for an ordinary key (Esc 27, Enter 13,
// Backspace 8, Tab 9), two for a cursor or function key (0 and its scan code), "" for none.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace piramelo::machine {

namespace keys {
inline constexpr char kEsc = 27;
inline constexpr char kEnter = 13;
inline constexpr char kBackspace = 8;
inline constexpr char kTab = 9;
// Scan codes of the keys that give two characters.
inline constexpr unsigned char kScanUp = 72;
inline constexpr unsigned char kScanDown = 80;
inline constexpr unsigned char kScanLeft = 75;
inline constexpr unsigned char kScanRight = 77;
inline constexpr unsigned char kScanF1 = 59;  // F1..F10 are 59..68
inline std::string extended(unsigned char scan) {
  return std::string{'\0', static_cast<char>(scan)};
}
// Keys one after another in one text, as the buffer and a script keep them: each is one
// character, or two when the first is 0. The length of the first of them (0 for no text).
inline std::size_t firstKeyLength(std::string_view keys) {
  if (keys.empty()) return 0;
  return keys[0] == '\0' && keys.size() >= 2 ? 2 : 1;
}
// The keys of such a text, each on its own.
std::vector<std::string> split(std::string_view keys);
}  // namespace keys

class Keyboard {
 public:
  // capacity 0: unbounded (the headless mode keeps every scripted key).
  explicit Keyboard(std::size_t capacity = 0) : capacity_(capacity) {}
  // Returns false when the buffer is full and the key was dropped.
  bool push(std::string_view key);
  // Each key of a text of keys (keys::firstKeyLength), as push() would.
  void pushEach(std::string_view keys);
  std::string poll();  // "" when empty
  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }
  void clear();

 private:
  std::size_t capacity_;
  // The keys one after another, from `front_`: a byte or two a key, whatever their number (a
  // script may type millions at once).
  std::string bytes_;
  std::size_t front_ = 0;
  std::size_t count_ = 0;
};

}  // namespace piramelo::machine
