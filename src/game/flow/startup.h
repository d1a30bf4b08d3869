// SPDX-License-Identifier: MIT
#pragma once
#include "game/state/game.h"

namespace piramelo::game::flow {

inline constexpr const char* kNoAdapterMessage = "Color Graphics card not available";

// Prepares the machine, loads the high scores and draws the pyramid. Returns false when there is
// no colour adapter: the refusal is then on the screen and nothing else has happened.
bool runStartUp(state::Game& game);

}  // namespace piramelo::game::flow
