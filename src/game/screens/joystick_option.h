// SPDX-License-Identifier: MIT
#pragma once
#include "game/state/game.h"

namespace piramelo::game::screens {

// The J option of the main menu: switches the joystick off at once when it is on; otherwise
// switches it on and calibrates its centre from the stick whose button is pressed while the
// stick rests. The space bar or Esc leaves the calibration with the old centre.
void runJoystickOption(state::Game& game);

}  // namespace piramelo::game::screens
