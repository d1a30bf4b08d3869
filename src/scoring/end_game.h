#pragma once
#include "core/flow.h"
#include "core/game.h"

namespace scoring {

// Game over: a score that enters the table asks for the player's name, takes its place and is
// saved. Always leads back to the main menu.
core::Flow endGame(core::Game& game);

}  // namespace scoring
