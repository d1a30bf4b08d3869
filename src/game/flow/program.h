// SPDX-License-Identifier: MIT
#pragma once
#include "game/state/game.h"

namespace piramelo::game::flow {

// The whole run of the game: start-up, the sprites, the title and everything after it. It ends
// by returning (a normal end) or by a platform::ProgramExit.
void runGame(state::Game& game);

// Runs the game to its end, however it comes, and lets the harness finish (the `exit` point and
// record). Returns the program's exit code.
int runToExit(state::Game& game);

}  // namespace piramelo::game::flow
