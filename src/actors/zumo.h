#pragma once
// ZUMO's jumps, his fall off the board and his death.
#include "core/game.h"

namespace actors {

// Carries out moveDir ("UR", "UL", "LL", "LR"). Returns true when ZUMO landed on a tile; false
// when he fell off the board: the fall and the bonus and pause screen have then run.
bool moveZumo(core::Game& game);
// Hops ZUMO's image from where it stands to the target, which becomes his position.
void jumpZumo(core::Game& game, int targetX, int targetY);
// The fall to the side of moveDir, then the bonus and pause screen.
void fallZumo(core::Game& game);
// The death sequence when the SNAKE or a FRUIT shares his tile, then the bonus and pause screen.
void killZumo(core::Game& game, bool byFruit);

}  // namespace actors
