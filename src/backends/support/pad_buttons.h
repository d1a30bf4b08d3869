// SPDX-License-Identifier: MIT
#pragma once
// A game controller's buttons follow the screen the game is on, so that a controller alone
// plays the whole program: Start goes on wherever the space bar does and starts a game at the
// main menu, Back leaves where Esc leaves, A confirms where the space bar or Enter does and is
// the joystick's button while the joystick is on, and the D-pad gives the move keys in force.
// Each D-pad arrow is the jump a quarter turn clockwise of it, so that the pyramid's four
// slopes lie under the four arrows. At the name prompt the D-pad spells (pad_letters.h).
//
// The screen is known from the named points the game reaches; the move keys and the joystick's
// switch from what the game shows of its controls. Knows nothing of SDL: the back end names
// the button it saw. The page's touch buttons use the same table.
#include <string>

#include "port/player_controls.h"
#include "port/points.h"

namespace piramelo::backends::support {

enum class PadButton {
  South,  // A on most controllers
  East,   // B
  West,   // X
  North,  // Y
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Other,
};

// The screens as a controller sees them.
enum class PadScreen { Title, Menu, Play, Pause, Ask, Line, Page, Colors, Calibrate };
inline constexpr int kPadScreenCount = 9;

// The screen a named point opens; the program's end leaves it where it was.
PadScreen padScreenAt(port::Point point, PadScreen before);

// What the back end itself does for a button, beyond keys and the joystick's button.
enum class PadCommand {
  None,
  Pause,         // the back end's own pause
  NextLetter,    // the name prompt's letter under the cursor, one on
  LetterBefore,  // ... one back
  KeepLetter,
  DeleteLetter,
  EndLine,  // the letter being chosen is kept, then Enter
};

struct PadAction {
  bool trigger = false;  // the joystick's button: held while the pad's button is held
  std::string key;       // given once when the button goes down; "" for none
  PadCommand command = PadCommand::None;
};

PadAction padAction(PadScreen screen, PadButton button, const port::PlayerControls& controls);

}  // namespace piramelo::backends::support
