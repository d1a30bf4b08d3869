// SPDX-License-Identifier: MIT
#pragma once
#include "game/state/game.h"

namespace piramelo::game::screens {

// The C option of the main menu: B steps the background colour, P the palette, each seen at once
// on a sample tile and the three figures. The colours stay in the game state for the rest of the
// run; Esc, or a held button when the joystick is on, goes back to the menu.
void runColorOptions(state::Game& game);

}  // namespace piramelo::game::screens
