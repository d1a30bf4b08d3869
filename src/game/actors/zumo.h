// SPDX-License-Identifier: MIT
#pragma once
// ZUMO's jumps, his fall off the board and his death.
#include "game/state/game.h"

namespace piramelo::game::actors {

// The start of a life: ZUMO stands on the apex.
void putZumoOnApex(state::Game& game);

// Carries out the diagonal move in moveDir. Returns true when ZUMO landed on a tile; false
// when he fell off the board: the fall has then been shown and the life is over.
bool moveZumo(state::Game& game);
// Hops ZUMO's image from where it stands to the target, which becomes his position.
void jumpZumo(state::Game& game, int targetX, int targetY);
// The fall to the side of moveDir.
void fallZumo(state::Game& game);
// The death sequence when the SNAKE or a FRUIT shares his tile.
void killZumo(state::Game& game);

}  // namespace piramelo::game::actors
