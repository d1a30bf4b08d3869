// SPDX-License-Identifier: MIT
#pragma once
// A finished board: its colour flash and the end-of-round count, which the bonus screen then
// pays.
#include "game/state/game.h"

namespace piramelo::game::actors {

// The flash, then 25 into pendingBonus, and 100 more for each of: a FRUIT on the board, the
// SNAKE still waiting, the SNAKE on the apex, the FRUIT on the apex.
void flashRoundComplete(state::Game& game);

}  // namespace piramelo::game::actors
