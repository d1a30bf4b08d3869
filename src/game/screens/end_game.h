// SPDX-License-Identifier: MIT
#pragma once
#include "game/state/game.h"

namespace piramelo::game::screens {

// Game over: a score that enters the table asks for the player's name, takes its place and is
// saved. The main menu follows.
void endGame(state::Game& game);

}  // namespace piramelo::game::screens
