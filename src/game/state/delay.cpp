// SPDX-License-Identifier: MIT
#include "game/state/game.h"

namespace piramelo::game::state {

// Turns a unit count into machine clock time; zero or negative waits nothing.
void delayUnits(Game& game, long n) {
  if (n > 0) game.machine.wait(machine::cost::kDelayUnit * n);
}

}  // namespace piramelo::game::state
