// SPDX-License-Identifier: MIT
#include "backends/support/pad_buttons.h"

#include "machine/keyboard.h"

namespace piramelo::backends::support {

using port::PlayerControls;
using port::Point;

namespace {

// Turns a controller button into what the game or the back end should do, depending on the screen.
// padScreenAt maps a point the game reaches to a screen, the caller keeps that screen, and
// padAction passes it with the button to the one function that holds that screen's table. Nothing
// is remembered here: the answer depends only on the arguments, so the move keys and the
// joystick's switch must be current at each call. A button without a meaning on the screen gives a
// default PadAction.
const std::string kSpace = " ";
const std::string kEscape(1, machine::keys::kEsc);

PadAction key(std::string text) {
  return {false, std::move(text), PadCommand::None};
}

PadAction command(PadCommand what) {
  return {false, "", what};
}

// The joystick's button while the joystick is on, otherwise the key that does the same.
PadAction triggerOr(const PlayerControls& controls, const std::string& keyWhenOff) {
  // Either the trigger or the key is given, not both, so one press cannot answer the game twice.
  if (controls.joystick) return {true, "", PadCommand::None};
  return key(keyWhenOff);
}

// The D-pad as the move keys in force: up is up-right, left up-left, down down-left and right
// down-right.
PadAction moveKey(PadButton button, const PlayerControls& controls) {
  switch (button) {
    case PadButton::DpadUp:
      // The indices count anticlockwise from up-right: 0 up-right, 1 up-left, 2 down-left, 3
      // down-right. Changing the order on one side only would send the jumps the wrong way.
      return key(controls.moveKeys[0]);
    case PadButton::DpadLeft:
      return key(controls.moveKeys[1]);
    case PadButton::DpadDown:
      return key(controls.moveKeys[2]);
    case PadButton::DpadRight:
      return key(controls.moveKeys[3]);
    default:
      return {};
  }
}

PadAction onTitle(PadButton button) {
  // The title reads no button, even with the joystick on.
  if (button == PadButton::Start || button == PadButton::South) return key(kSpace);
  return {};
}

PadAction onMenu(PadButton button, const PlayerControls& controls) {
  switch (button) {
    case PadButton::Start:
      return key(kEscape);  // Esc starts a game
    case PadButton::South:
      return triggerOr(controls, kEscape);
    case PadButton::LeftShoulder:
      return key("C");  // the menu's screens: colours, instructions, joystick, keyboard
    case PadButton::RightShoulder:
      return key("I");
    case PadButton::LeftStick:
      return key("J");
    case PadButton::RightStick:
      return key("K");
    default:
      return {};
  }
}

PadAction onPlay(PadButton button, const PlayerControls& controls) {
  // This is the back end's own pause: PadFollower::act returns true for it. PadScreen::Pause is a
  // screen of the game itself.
  if (button == PadButton::Start) return command(PadCommand::Pause);
  // The empty braces value-initialise the command to PadCommand::None, which must stay the first
  // enumerator for this to hold. With the joystick off the button does nothing here.
  if (button == PadButton::South) return controls.joystick ? PadAction{true, "", {}} : PadAction{};
  // The joystick's switch is not asked: the D-pad gives move keys even with the joystick on, while
  // PadFollower::pushStick then gives none.
  return moveKey(button, controls);
}

// The bonus and pause screen and the instruction pages go on with the space bar.
PadAction onSpaceWait(PadButton button, const PlayerControls& controls) {
  if (button == PadButton::Start) return key(kSpace);
  if (button == PadButton::South) return triggerOr(controls, kSpace);
  return {};
}

PadAction onAsk(PadButton button, const PlayerControls& controls) {
  switch (button) {
    case PadButton::North:
      return key("Y");
    case PadButton::East:
      return key("N");
    // Only a new press counts: PadFollower::pointReached lets go of a button still held when the
    // question comes up.
    case PadButton::South:
      // The question's own words: "JOYSTICK = NO".
      return controls.joystick ? PadAction{true, "", {}} : PadAction{};
    default:
      return {};
  }
}

PadAction onLine(PadButton button) {
  switch (button) {
    // These are commands and not keys because one step can take two keys, a backspace and the next
    // letter; PadSpeller works them out.
    case PadButton::DpadUp:
      return command(PadCommand::NextLetter);
    case PadButton::DpadDown:
      return command(PadCommand::LetterBefore);
    case PadButton::DpadRight:
      return command(PadCommand::KeepLetter);
    case PadButton::DpadLeft:
      return command(PadCommand::DeleteLetter);
    case PadButton::South:
    case PadButton::Start:
      return command(PadCommand::EndLine);
    default:
      return {};
  }
}

PadAction onColors(PadButton button, const PlayerControls& controls) {
  switch (button) {
    case PadButton::Start:
    case PadButton::Back:
      return key(kEscape);
    case PadButton::South:
      return triggerOr(controls, kEscape);
    case PadButton::LeftShoulder:
      return key("B");  // the background colour, then the palette
    case PadButton::RightShoulder:
      return key("P");
    default:
      return {};
  }
}

PadAction onCalibrate(PadButton button) {
  switch (button) {
    // Start and Back differ here, unlike on the colours screen, where both give Esc.
    case PadButton::Start:
      return key(kSpace);
    case PadButton::Back:
      return key(kEscape);
    case PadButton::South:
      // The calibration reads the button whatever the switch said before it.
      return {true, "", PadCommand::None};
    default:
      return {};
  }
}

}  // namespace

PadScreen padScreenAt(Point point, PadScreen before) {
  switch (point) {
    case Point::Title:
      return PadScreen::Title;
    case Point::Menu:
      return PadScreen::Menu;
    case Point::Turn:
      return PadScreen::Play;
    case Point::Pause:
      return PadScreen::Pause;
    case Point::Ask:
      return PadScreen::Ask;
    case Point::Line:
      return PadScreen::Line;
    case Point::Page:
      return PadScreen::Page;
    case Point::Colors:
      return PadScreen::Colors;
    case Point::Calibrate:
      return PadScreen::Calibrate;
    // Leaves the switch for the return below, so the screen stays as it was. Without a default
    // label, compilers that check enum switches can point out a Point added later.
    case Point::Exit:
      break;
  }
  return before;
}

PadAction padAction(PadScreen screen, PadButton button, const PlayerControls& controls) {
  switch (screen) {
    case PadScreen::Title:
      return onTitle(button);
    case PadScreen::Menu:
      return onMenu(button, controls);
    case PadScreen::Play:
      return onPlay(button, controls);
    // Both screens wait for the space bar, so they share a table.
    case PadScreen::Pause:
    case PadScreen::Page:
      return onSpaceWait(button, controls);
    case PadScreen::Ask:
      return onAsk(button, controls);
    case PadScreen::Line:
      return onLine(button);
    case PadScreen::Colors:
      return onColors(button, controls);
    case PadScreen::Calibrate:
      return onCalibrate(button);
  }
  // Reached only by a value outside the enumerators; the action then does nothing.
  return {};
}

}  // namespace piramelo::backends::support
