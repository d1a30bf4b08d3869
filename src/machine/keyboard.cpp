// SPDX-License-Identifier: MIT
#include "machine/keyboard.h"

namespace piramelo::machine {

std::vector<std::string> keys::split(std::string_view keys) {
  std::vector<std::string> each;
  // The length is 0 only once no text is left, which ends the loop.
  while (const std::size_t length = firstKeyLength(keys)) {
    each.emplace_back(keys.substr(0, length));
    keys.remove_prefix(length);
  }
  return each;
}

// `key` must be exactly one key: count_ rises by one whatever its length, and poll() finds the
// boundaries again from the bytes alone.
bool Keyboard::push(std::string_view key) {
  if (key.empty()) return true;
  // The capacity counts keys, not bytes: a cursor key's two bytes take one place.
  if (capacity_ != 0 && count_ >= capacity_) return false;
  bytes_.append(key);
  ++count_;
  return true;
}

void Keyboard::pushEach(std::string_view keys) {
  while (const std::size_t length = keys::firstKeyLength(keys)) {
    push(keys.substr(0, length));
    keys.remove_prefix(length);
  }
}

std::string Keyboard::poll() {
  if (count_ == 0) return {};
  const std::size_t length = keys::firstKeyLength(std::string_view(bytes_).substr(front_));
  std::string key = bytes_.substr(front_, length);
  front_ += length;
  --count_;
  // What has been read is given back once it is most of the text.
  if (count_ == 0) {
    clear();
  } else if (front_ > bytes_.size() / 2 && front_ > 4096) {
    // Past the halfway mark fewer bytes move than were read: of 10000 with front_ at 5001, 4999
    // move.
    bytes_.erase(0, front_);
    front_ = 0;
  }
  return key;
}

void Keyboard::clear() {
  bytes_.clear();
  front_ = 0;
  count_ = 0;
}

}  // namespace piramelo::machine
