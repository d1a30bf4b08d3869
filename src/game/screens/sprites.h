// SPDX-License-Identifier: MIT
#pragma once
#include "game/state/game.h"

namespace piramelo::game::screens {

// Draws ZUMO, the SNAKE and the FRUIT below the pyramid, captures each as an image, and frames
// and names them: the first picture of the title.
void buildSprites(state::Game& game);

}  // namespace piramelo::game::screens
