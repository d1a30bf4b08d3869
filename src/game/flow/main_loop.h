// SPDX-License-Identifier: MIT
#pragma once
// A game from the start of each life to its end, turn by turn.
#include "game/flow/flow.h"
#include "game/state/game.h"

namespace piramelo::game::flow {

// Sets the board up for a life and plays its turns. Returns where the game goes on: the next
// life, the next round, or the end of the game when no life was left.
Flow startLife(state::Game& game);
// One turn: the move, the collisions, the tile rule, the score, the SNAKE and the FRUIT, the
// turn's delay. Returns how it ended; what follows is startLife's to decide.
TurnEnd playTurn(state::Game& game);

}  // namespace piramelo::game::flow
