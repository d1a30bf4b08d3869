// SPDX-License-Identifier: MIT
#pragma once
// The FRUIT: it appears on the apex and drops one row a turn, bouncing left or right.
#include "game/state/game.h"

namespace piramelo::game::actors {

// The FRUIT's part of a turn: a FRUIT on the board steps down a row; then, on a fresh draw
// above fruitThreshold, a new one appears on the apex when none is on the board and ZUMO
// stands elsewhere.
void takeFruitTurn(state::Game& game);

void spawnFruit(state::Game& game);
// One step down the pyramid; from the bottom row the FRUIT vanishes.
void moveFruit(state::Game& game);
void hopFruit(state::Game& game, int x1, int y1);

// The step's direction for a drawn value: down-left when it is above one half, else down-right.
inline state::Move fruitDirection(float draw) {
  return draw > 0.5f ? state::Move::DownLeft : state::Move::DownRight;
}

}  // namespace piramelo::game::actors
