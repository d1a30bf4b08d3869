// SPDX-License-Identifier: MIT
#pragma once
// A browser's key event as the window's key translation knows it. The browser names the key's
// place on the keyboard (KeyboardEvent.code: "Numpad7", "ArrowUp", "F3") apart from what it
// types; the place decides, so the keypad gives its digits whatever Num Lock says, as on the
// desktop.
#include <string_view>

#include "backends/support/key_translation.h"

namespace piramelo::backends::web {

support::KeyPress keyPressFromCode(std::string_view code, bool alt, bool repeat);

}  // namespace piramelo::backends::web
