// SPDX-License-Identifier: MIT
#pragma once
// The keyboard buffer. A key is text: one character for an ordinary key (Esc 27, Enter 13,
// Backspace 8, Tab 9), two for a cursor or function key (0 and its scan code), "" for none.
#include <cstddef>
#include <deque>
#include <string>

namespace platform {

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
}  // namespace keys

class Keyboard {
 public:
  // capacity 0: unbounded (the headless mode keeps every scripted key).
  explicit Keyboard(std::size_t capacity = 0) : capacity_(capacity) {}
  // Returns false when the buffer is full and the key was dropped.
  bool push(std::string key);
  std::string poll();  // "" when empty
  bool empty() const { return keys_.empty(); }
  std::size_t size() const { return keys_.size(); }
  void clear() { keys_.clear(); }

 private:
  std::size_t capacity_;
  std::deque<std::string> keys_;
};

}  // namespace platform
