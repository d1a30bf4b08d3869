// SPDX-License-Identifier: MIT
#pragma once
#include "game/state/game.h"

namespace piramelo::game::screens {

// The I option of the main menu: six pages of instructions, each left with the space bar (or a
// joystick button when the joystick is enabled). Returns after the sixth page.
void showInstructions(state::Game& game);

// The third page: a joystick drawn as a box with a stick points in turn in the four diagonals
// while ZUMO hops between tiles 20, 27 and 21 the same way. Runs until the player ends it.
void runJoystickDemo(state::Game& game);

}  // namespace piramelo::game::screens
