// SPDX-License-Identifier: MIT
#pragma once
// What the page has collected of the real keyboard and game controllers since the game last
// looked. Key events wait in the page until the game takes them; controllers are read as they
// stand (the browser's gamepad interface has no events for sticks).
#include <optional>
#include <string>

namespace piramelo::backends::web {

struct PageKey {
  std::string code;  // where the key sits: KeyboardEvent.code ("KeyQ", "Numpad8", "F1")
  std::string text;  // the one character it types, "" for a key that types none
  bool alt = false;
  bool repeat = false;
};

// The oldest key press not yet taken, if any.
std::optional<PageKey> takePageKey();

// The move (0 up-right, 1 up-left, 2 down-left, 3 down-right) of a touch jump button's press,
// which the page sends with the code "TouchJumpN"; nothing for any other key.
std::optional<int> touchJump(const PageKey& key);

// The state of the n-th game controller connected (0 or 1), its left stick and its first button.
struct PadState {
  bool connected = false;
  int x = 0;  // -32768 .. 32767, negative left and up
  int y = 0;
  bool button = false;
  unsigned buttons = 0;  // the standard layout's buttons 0..16, one bit each, pressed now
};

PadState readPad(int n);

// Whether the page lost the focus (-1), got it back (1) or neither (0) since the last look.
int takeFocusChange();

}  // namespace piramelo::backends::web
