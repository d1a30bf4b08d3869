// SPDX-License-Identifier: MIT
#include "backends/support/pad_buttons.h"

#include <gtest/gtest.h>

namespace platform::sdl {
namespace {

struct ButtonCase {
  const char* what;
  PadButton button;
  bool trigger;
  std::string key;
};

TEST(PadButtons, EachButtonIsTheJoystickButtonOrAKeyTheGameReads) {
  const ButtonCase cases[] = {
      {"first face button", PadButton::South, true, ""},
      {"Start: title and pauses", PadButton::Start, false, " "},
      {"Back: a game from the menu", PadButton::Back, false, "\x1b"},
      {"Y: yes", PadButton::North, false, "Y"},
      {"B: no", PadButton::East, false, "N"},
      {"X: the end of a line", PadButton::West, false, "\r"},
      {"D-pad up: up-right", PadButton::DpadUp, false, "8"},
      {"D-pad left: up-left", PadButton::DpadLeft, false, "7"},
      {"D-pad down: down-left", PadButton::DpadDown, false, "4"},
      {"D-pad right: down-right", PadButton::DpadRight, false, "5"},
      {"left shoulder: colours", PadButton::LeftShoulder, false, "C"},
      {"right shoulder: instructions", PadButton::RightShoulder, false, "I"},
      {"left stick: joystick", PadButton::LeftStick, false, "J"},
      {"right stick: keyboard", PadButton::RightStick, false, "K"},
      {"guide: the desktop's", PadButton::Guide, false, ""},
      {"any other", PadButton::Other, false, ""},
  };
  for (const ButtonCase& c : cases) {
    const PadAction action = padAction(c.button);
    EXPECT_EQ(action.trigger, c.trigger) << c.what;
    EXPECT_EQ(action.key, c.key) << c.what;
  }
}

}  // namespace
}  // namespace platform::sdl
