// SPDX-License-Identifier: MIT
#include "machine/keyboard.h"

#include <utility>

namespace platform {

bool Keyboard::push(std::string key) {
  if (key.empty()) return true;
  if (capacity_ != 0 && keys_.size() >= capacity_) return false;
  keys_.push_back(std::move(key));
  return true;
}

std::string Keyboard::poll() {
  if (keys_.empty()) return {};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

}  // namespace platform
