// SPDX-License-Identifier: MIT
#pragma once
// The trace records that the game writes at its named moments.
#include "game/flow/flow.h"
#include "game/state/game.h"

namespace piramelo::game::flow {

// A turn is over: written after a completed turn's delay, or just before the bonus and pause
// screen that follows a turn that ends a life or a round.
void traceTurn(state::Game& game, TurnEnd end);
// A life starts, after the life has been spent.
void traceLife(state::Game& game);
// A round is ready, just before its first life starts.
void traceRound(state::Game& game);

const char* turnEndName(TurnEnd end);

}  // namespace piramelo::game::flow
