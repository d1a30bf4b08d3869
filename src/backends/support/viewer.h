// SPDX-License-Identifier: MIT
#pragma once
// A replay being watched: the game's input is the replay's, and the real keyboard and
// controllers are the viewer's own. The replay skips at full speed to the start of its game,
// which then plays at the old machine's pace, with its sound; Space pauses, the right arrow
// doubles the speed (up to 16 times), the left arrow halves it (down to a quarter), Esc ends.
// Knows nothing of SDL.
#include <string>

#include "machine/cost_model.h"

namespace piramelo::backends::support {

struct Watching {
  machine::Micros gameStart = 0;  // the replay's game starts here: what comes before is skipped
  std::string what;               // for the window's title: "Ana, 1250 points, place 1"
};

class Viewer {
 public:
  explicit Viewer(Watching watching) : watching_(std::move(watching)) {}

  // A key from the real keyboard (as the old keyboard gives it), at the virtual time `now`.
  // Returns true when it ends the watch.
  bool key(const std::string& key, machine::Micros now);

  bool skipping(machine::Micros now) const { return now < watching_.gameStart; }
  bool paused() const { return paused_; }
  // The game is heard only at its own pace.
  bool audible(machine::Micros now) const { return !skipping(now) && !paused_ && speedStep_ == 0; }
  // The speed as a power of two: -2 (a quarter) .. 4 (16 times).
  int speedStep() const { return speedStep_; }

  // The virtual time `now` on the scale the wall clock follows: time runs faster or slower on
  // it as the speed says. Back from that scale to the game's virtual time.
  machine::Micros paced(machine::Micros now) const;
  machine::Micros unpaced(machine::Micros paced) const;
  // Counts every change of pause or speed, after which the window's pacing starts anew.
  int changes() const { return changes_; }

  // "watching Ana, 1250 points, place 1 (2x)", "... (paused)", "... (skipping to the game)".
  std::string title(machine::Micros now) const;

 private:
  void changeSpeed(int step, machine::Micros now);

  Watching watching_;
  bool paused_ = false;
  int speedStep_ = 0;
  machine::Micros anchorVirtual_ = 0;  // paced() is exact at this pair, and scaled from it
  machine::Micros anchorPaced_ = 0;
  int changes_ = 0;
};

}  // namespace piramelo::backends::support
