// SPDX-License-Identifier: MIT
#pragma once
#include "game/state/game.h"

namespace frontend {

// The J option of the main menu: switches the joystick off at once when it is on; otherwise
// switches it on and calibrates its centre from the stick whose button is pressed while the
// stick rests. The space bar or Esc leaves the calibration with the old centre.
void runJoystickOption(core::Game& game);

}  // namespace frontend
