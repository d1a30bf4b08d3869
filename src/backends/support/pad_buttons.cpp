// SPDX-License-Identifier: MIT
#include "backends/support/pad_buttons.h"

#include "machine/keyboard.h"

namespace platform::sdl {

PadAction padAction(PadButton button) {
  switch (button) {
    case PadButton::South:
      return {true, ""};
    case PadButton::Start:
      return {false, " "};  // the title and every pause go on with the space bar
    case PadButton::Back:
      return {false, std::string(1, keys::kEsc)};  // the menu starts a game with Esc
    case PadButton::North:
      return {false, "Y"};  // Yes and No at the high-score question
    case PadButton::East:
      return {false, "N"};
    case PadButton::West:
      return {false, std::string(1, keys::kEnter)};  // ends a line: an answer, a name
    case PadButton::DpadUp:
      return {false, "8"};  // up-right
    case PadButton::DpadLeft:
      return {false, "7"};  // up-left
    case PadButton::DpadDown:
      return {false, "4"};  // down-left
    case PadButton::DpadRight:
      return {false, "5"};  // down-right
    case PadButton::LeftShoulder:
      return {false, "C"};  // the menu's screens: colours, instructions, joystick, keyboard
    case PadButton::RightShoulder:
      return {false, "I"};
    case PadButton::LeftStick:
      return {false, "J"};
    case PadButton::RightStick:
      return {false, "K"};
    case PadButton::Guide:  // kept by many desktops for themselves
    case PadButton::Other:
      break;
  }
  return {};
}

}  // namespace platform::sdl
