// SPDX-License-Identifier: MIT
#pragma once
// Keeps the wall clock following the virtual clock. A base pair (wall, virtual) says which
// moments belong together; the game may run ahead of it (then the window sleeps) or fall
// behind it a little (then it runs on without sleeping until it has caught up).
#include "machine/cost_model.h"

namespace piramelo::backends::support {

// Beyond this the game was held up (the window dragged, the machine suspended): racing to catch
// up would play seconds of game in a blink, so the base moves instead.
inline constexpr machine::Micros kLongestLag = 250'000;

class Pacer {
 public:
  explicit Pacer(machine::Micros longestLag = kLongestLag) : longestLag_(longestLag) {}

  // How far the virtual clock is ahead of the wall clock: how long to sleep. Negative while the
  // game is catching up. The first call sets the base.
  machine::Micros lead(machine::Micros wall, machine::Micros virtualTime);
  void rebase(machine::Micros wall, machine::Micros virtualTime);
  // The virtual time that the wall clock has reached: while the window sleeps through a long
  // wait, the machine's clock already shows the wait's end, but this is the moment being lived.
  machine::Micros virtualAt(machine::Micros wall) const {
    return baseVirtual_ + (wall - baseWall_) * speedPercent_ / kFullSpeed;
  }
  bool based() const { return based_; }
  // The wall clock went on while the virtual clock stood still (the window's pause): the time
  // is not made up.
  void hold(machine::Micros wallDuration) { baseWall_ += wallDuration; }
  // The old machine's clock runs at this share of real time (50 to 100).
  void setSpeed(int percent);
  static constexpr int kFullSpeed = 100;

 private:
  machine::Micros longestLag_;
  machine::Micros baseWall_ = 0;
  machine::Micros baseVirtual_ = 0;
  bool based_ = false;
  int speedPercent_ = kFullSpeed;
};

}  // namespace piramelo::backends::support
