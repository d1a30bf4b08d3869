// SPDX-License-Identifier: MIT
#pragma once
// `piramelo --verify`: plays each replay again from power-on, headless, in a private folder of
// its own (never the player's QZ.SCO), and says whether the game it plays saves the very entry
// the replay says it saved.
#include <ostream>
#include <string>
#include <vector>

#include "app/replay_reading.h"
#include "harness/replay_file.h"

namespace piramelo::app {

struct ReplayVerdict {
  bool verified = false;
  std::string said;  // "verified: Ana, 1250 points, place 1, ..." or "not verified: ..."
};

// Plays a replay read by readReplay again. Throws FileError when its private folder cannot be
// made.
ReplayVerdict checkReplay(const harness::Replay& replay);

// Checks every file named, and every replay in a folder named, saying what it found for each
// on `out` and what was wrong with bad input on `err`. Returns the exit code: 0 only when every
// replay was verified.
int verifyReplays(const std::vector<std::string>& targets, std::ostream& out, std::ostream& err);

}  // namespace piramelo::app
