// SPDX-License-Identifier: MIT
#include "backends/web/page_input.h"

#include <emscripten.h>

#include <array>
#include <string_view>

namespace piramelo::backends::web {

namespace {

constexpr int kLongestCode = 64;
constexpr int kLongestText = 8;
constexpr int kNoKey = -1;
constexpr int kAltFlag = 1;
constexpr int kRepeatFlag = 2;

// clang-format off
// Returns kNoKey, or the flags of the key whose code and text it wrote.
EM_JS(int, pageTakeKey, (char* code, int codeRoom, char* text, int textRoom), {
  var key = Module["page"]["takeKey"]();
  if (!key) return -1;
  stringToUTF8(key.code, code, codeRoom);
  stringToUTF8(key.text, text, textRoom);
  return (key.alt ? 1 : 0) | (key.repeat ? 2 : 0);
});

// Writes x, y, the button and the other buttons' bits to `out` and returns 1, or returns 0 when there is no such pad.
EM_JS(int, pageReadPad, (int n, int* out), {
  var pad = Module["page"]["readPad"](n);
  if (!pad) return 0;
  HEAP32[out >> 2] = pad.x;
  HEAP32[(out >> 2) + 1] = pad.y;
  HEAP32[(out >> 2) + 2] = pad.button ? 1 : 0;
  HEAP32[(out >> 2) + 3] = pad.keys | 0;
  return 1;
});
EM_JS(int, pageTakeFocusChange, (), { return Module["page"]["takeFocusChange"](); });
// clang-format on

}  // namespace

std::optional<PageKey> takePageKey() {
  std::array<char, kLongestCode> code{};
  std::array<char, kLongestText> text{};
  const int flags = pageTakeKey(code.data(), kLongestCode, text.data(), kLongestText);
  if (flags == kNoKey) return std::nullopt;
  return PageKey{code.data(), text.data(), (flags & kAltFlag) != 0, (flags & kRepeatFlag) != 0};
}

std::optional<int> touchJump(const PageKey& key) {
  static constexpr std::string_view kPrefix = "TouchJump";
  const std::string_view code = key.code;
  if (code.size() != kPrefix.size() + 1 || code.substr(0, kPrefix.size()) != kPrefix) {
    return std::nullopt;
  }
  const char move = code.back();
  if (move < '0' || move > '3') return std::nullopt;
  return move - '0';
}

PadState readPad(int n) {
  std::array<int, 4> values{};
  if (pageReadPad(n, values.data()) == 0) return {};
  return {true, values[0], values[1], values[2] != 0, static_cast<unsigned>(values[3])};
}

int takeFocusChange() {
  return pageTakeFocusChange();
}

}  // namespace piramelo::backends::web
