// SPDX-License-Identifier: MIT
#include "game/actors/round_end.h"

namespace piramelo::game::actors {

using state::delayUnits;

void flashRoundComplete(state::Game& game) {
  machine::Machine& m = game.machine;
  state::GameState& s = game.state;
  m.setColors(9, 0);
  delayUnits(game, 500);
  m.setColors(0, 1);
  delayUnits(game, 500);
  m.setColors(5, 1);
  delayUnits(game, 500);
  m.setColors(s.backgroundColor, s.paletteNumber);
  // The bonuses add up: with the FRUIT on the apex, both FRUIT tests hold, and a waiting SNAKE
  // makes it 25 + 300 = 325. The sum joins whatever pendingBonus already holds.
  s.pendingBonus += 25;
  if (s.fruitTile != 0) s.pendingBonus += 100;
  if (s.snakeTile == 0) s.pendingBonus += 100;
  if (s.snakeTile == 1) s.pendingBonus += 100;
  if (s.fruitTile == 1) s.pendingBonus += 100;
}

}  // namespace piramelo::game::actors
