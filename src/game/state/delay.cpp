// SPDX-License-Identifier: MIT
#include "game/state/game.h"

namespace core {

void delayUnits(Game& game, long n) {
  if (n > 0) game.machine.wait(platform::cost::kDelayUnit * n);
}

}  // namespace core
