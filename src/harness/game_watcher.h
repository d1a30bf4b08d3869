// SPDX-License-Identifier: MIT
#pragma once
// What a back end may learn of the game without knowing it: the named point just reached (so
// a controller's buttons can follow the screen) and the controls the game has in force. The
// harness tells it, before the script's events at that point run.
#include "machine/machine.h"
#include "port/player_controls.h"
#include "port/points.h"

namespace piramelo::harness {

class GameWatcher {
 public:
  virtual ~GameWatcher() = default;
  // Input handed over here is stamped with machine.now(), as any input is.
  virtual void pointReached(machine::Machine& /*machine*/, port::Point /*point*/) {}
  virtual void controlsShown(const port::PlayerControls& /*controls*/) {}
};

}  // namespace piramelo::harness
