// SPDX-License-Identifier: MIT
#include "game/actors/fruit.h"

#include "game/actors/hop.h"
#include "game/state/tables.h"

namespace piramelo::game::actors {

void takeFruitTurn(state::Game& game) {
  state::GameState& s = game.state;
  // Moving comes before the spawn test, so a FRUIT that vanishes here leaves fruitTile at 0 and a
  // new one may appear on the apex in the same turn. A FRUIT spawned below takes its first step on
  // the next turn.
  if (s.fruitTile != 0) moveFruit(game);
  // Drawn on every turn that gets here, whatever the other conditions.
  const float r = game.machine.random();
  if (s.fruitTile == 0 && r > s.fruitThreshold && s.zumoTile != 1) spawnFruit(game);
}

void spawnFruit(state::Game& game) {
  state::GameState& s = game.state;
  s.fruitTile = 1;
  s.fruitX = state::standX(1);
  s.fruitY = state::standY(1);
  game.machine.stampSprite(s.fruitX, s.fruitY, s.fruitImage);
}

void moveFruit(state::Game& game) {
  state::GameState& s = game.state;
  const state::Move direction = fruitDirection(game.machine.random());
  const int target = state::neighbour(s.fruitTile, direction);
  const state::MoveStep step = state::moveStep(direction);
  const int x1 = s.fruitX + step.dx;
  const int y1 = s.fruitY + step.dy;
  if (target == 0) {
    // From the bottom row it simply vanishes: no fall, no sound.
    game.machine.stampSprite(s.fruitX, s.fruitY, s.fruitImage);
    // The zero tile alone marks the FRUIT as gone; fruitX and fruitY keep their old values, so
    // test fruitTile before stamping at them.
    s.fruitTile = 0;
    return;
  }
  // The hop leaves fruitX and fruitY at the new place, and the tile follows so that both agree
  // again.
  hopFruit(game, x1, y1);
  s.fruitTile = target;
}

void hopFruit(state::Game& game, int x1, int y1) {
  state::GameState& s = game.state;
  playHop(game, s.fruitImage, {s.fruitX, s.fruitY}, {x1, y1}, kBounceSound);
  s.fruitX = x1;
  s.fruitY = y1;
}

}  // namespace piramelo::game::actors
