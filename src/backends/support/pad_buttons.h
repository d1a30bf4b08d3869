// SPDX-License-Identifier: MIT
#pragma once
// A game controller's buttons as the keys the old keyboard gave, so that a controller alone
// plays the whole program (all but the typing of a name) without the game knowing of it. The
// first face button stays the joystick's button; the D-pad gives the default move keys of the
// numeric keypad, each direction the diagonal a quarter turn clockwise of it, so that the
// pyramid's four slopes lie under the four arrows. A remapped move key is not followed: the
// back end knows nothing of the game's settings.
//
// Knows nothing of SDL: the back end names the button it saw.
#include <string>

namespace platform::sdl {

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

struct PadAction {
  bool trigger = false;  // the joystick's button: held while the pad's button is held
  std::string key;       // given once when the button goes down; "" for none
};

PadAction padAction(PadButton button);

}  // namespace platform::sdl
