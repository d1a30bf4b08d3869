// SPDX-License-Identifier: MIT
#pragma once
// Games and rounds: the starting values, the intros and the level of each round.
#include "game/flow/flow.h"
#include "game/state/game.h"

namespace piramelo::game::flow {

// A game starts: the first round's intro and the game's starting values.
Flow newGame(state::Game& game);
// After a finished board (or the test key): the bonus, the next round's intro.
Flow nextRound(state::Game& game);
// The intro screen of the round in roundNumber; it also adds the round's lives.
void showRoundIntro(state::Game& game);
// The pause before play, cleared colours and the round's level row; the first life follows.
Flow startRound(state::Game& game);

}  // namespace piramelo::game::flow
