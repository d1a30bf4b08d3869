// SPDX-License-Identifier: MIT
#pragma once
// The FRUIT: it appears on the apex and drops one row a turn, bouncing left or right.
#include "game/state/game.h"

namespace actors {

// The FRUIT's part of a turn: a FRUIT on the board steps down a row; then, on a fresh draw
// above fruitThreshold, a new one appears on the apex when none is on the board and ZUMO
// stands elsewhere.
void takeFruitTurn(core::Game& game);

void spawnFruit(core::Game& game);
// One step down the pyramid; from the bottom row the FRUIT vanishes.
void moveFruit(core::Game& game);
void hopFruit(core::Game& game, int x1, int y1);

// The step's direction for a drawn value: down-left when it is above one half, else down-right.
inline core::Move fruitDirection(float draw) {
  return draw > 0.5f ? core::Move::DownLeft : core::Move::DownRight;
}

}  // namespace actors
