// SPDX-License-Identifier: MIT
#pragma once
#include "game/state/game.h"

namespace piramelo::game::screens {

// The break between lives and rounds: pays roundNumber x pendingBonus, may grant a life, and
// waits for the space bar or a joystick button (in a demonstration game, 15000 polls at most).
// The screen is cleared when it ends.
void showBonusScreen(state::Game& game);

}  // namespace piramelo::game::screens
