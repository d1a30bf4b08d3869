// SPDX-License-Identifier: MIT
#pragma once
#include "game/state/game.h"

namespace piramelo::game::screens {

// The K option of the main menu: shows the four move keys in force, then asks for a new key for
// each diagonal in turn; an empty answer keeps the old key. Returns after the fourth answer.
void runKeyboardSetup(state::Game& game);

}  // namespace piramelo::game::screens
