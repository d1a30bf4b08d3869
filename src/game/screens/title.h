// SPDX-License-Identifier: MIT
#pragma once
#include "game/state/game.h"

namespace piramelo::game::screens {

// The title scene: ZUMO shows up on the apex, the SNAKE hops into his empty frame and wonders,
// then the title waits a while for the space bar.
void playTitleSequence(state::Game& game);

// The credit block of the title, from column 25: rows 4 and 7 (row 5 is blank).
inline constexpr const char* kTitleCreditTop = "Jogo de Cubos";
inline constexpr const char* kTitleCreditBottom = "Versao C++20";

}  // namespace piramelo::game::screens
