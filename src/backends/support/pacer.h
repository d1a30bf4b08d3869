// SPDX-License-Identifier: MIT
#pragma once
// Keeps the wall clock following the virtual clock. A base pair (wall, virtual) says which
// moments belong together; the game may run ahead of it (then the window sleeps) or fall
// behind it a little (then it runs on without sleeping until it has caught up).
#include "machine/cost_model.h"

namespace platform::sdl {

// Beyond this the game was held up (the window dragged, the machine suspended): racing to catch
// up would play seconds of game in a blink, so the base moves instead.
inline constexpr Micros kLongestLag = 250'000;

class Pacer {
 public:
  explicit Pacer(Micros longestLag = kLongestLag) : longestLag_(longestLag) {}

  // How far the virtual clock is ahead of the wall clock: how long to sleep. Negative while the
  // game is catching up. The first call sets the base.
  Micros lead(Micros wall, Micros virtualTime);
  void rebase(Micros wall, Micros virtualTime);
  // The virtual time that the wall clock has reached: while the window sleeps through a long
  // wait, the machine's clock already shows the wait's end, but this is the moment being lived.
  Micros virtualAt(Micros wall) const { return baseVirtual_ + (wall - baseWall_); }
  bool based() const { return based_; }

 private:
  Micros longestLag_;
  Micros baseWall_ = 0;
  Micros baseVirtual_ = 0;
  bool based_ = false;
};

}  // namespace platform::sdl
