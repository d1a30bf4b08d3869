// SPDX-License-Identifier: MIT
#pragma once
// What a real key press puts in the game's keyboard buffer. The game expects the keys of the
// old PC: characters as typed, Esc, Enter, Backspace and Tab as their control characters, and
// the cursor and function keys as 0 followed by the scan code. The numeric keypad always gives
// its digits, whatever the desktop's Num Lock says, because the game's moves live there.
//
// Knows nothing of SDL: the back end names the key it saw with a KeyPress.
#include <string>
#include <string_view>
#include <vector>

namespace piramelo::backends::support {

enum class KeyKind {
  Other,  // reaches the game, if at all, as typed text
  Escape,
  Enter,
  KeypadEnter,
  Backspace,
  Tab,
  Up,
  Down,
  Left,
  Right,
  Function,     // number 1..12
  KeypadDigit,  // number 0..9
  Pause,
  Modifier,  // Shift, Ctrl, Alt and the like, alone
};

struct KeyPress {
  KeyKind kind = KeyKind::Other;
  int number = 0;
  bool alt = false;
  bool repeat = false;  // the key is held and repeats
  bool shift = false;
};

// Keys that the window keeps for itself and never passes to the game. A held key that repeats
// gives its command once.
enum class PortCommand {
  None,
  ToggleFullscreen,  // F11, Alt+Enter
  ToggleMute,        // F9
  Screenshot,        // F12
  ShownScreenshot,   // Shift+F12: the picture as the window shows it
  Pause,             // the Pause key
};

struct KeyOutcome {
  std::string key;  // "" when the game gets nothing
  PortCommand command = PortCommand::None;
};

class KeyTranslator {
 public:
  KeyOutcome keyDown(const KeyPress& press);
  // The characters of one text event that reach the game, one key each: printable ASCII and the
  // Portuguese letters (as their code page bytes) only.
  std::vector<std::string> text(std::string_view utf8);

 private:
  // A keypad digit already given by its key press; the text event that the same press
  // produces when Num Lock is on must not give it a second time.
  char swallow_ = 0;
};

}  // namespace piramelo::backends::support
