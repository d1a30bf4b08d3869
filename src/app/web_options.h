// SPDX-License-Identifier: MIT
#pragma once
// What the page asks of a run, as words like a command line's: the page turns its controls and
// its address's parameters into them.
//   --script FILE   feed the input events of FILE (a replay)
//   --max-ms MS     end the run once the virtual clock passes MS
//   --unpaced       run as fast as the processor allows, without sound
//   --speed PERCENT the old machine's clock at 50 to 100 % of real time
//   --watch FILE    play the replay FILE (a saved high score's game), the keys the viewer's
//   --frame-log     write the frame log, which goes to the page as the trace does
#include <optional>
#include <string>
#include <vector>

#include "machine/cost_model.h"

namespace piramelo::app {

struct WebOptions {
  std::string script;
  std::optional<machine::Micros> maxTime;
  bool unpaced = false;
  int speed = 100;
  std::string watch;
  bool frameLog = false;
};

// Throws UsageError for a word it does not know or a missing or bad argument.
WebOptions parseWebOptions(const std::vector<std::string>& words);

}  // namespace piramelo::app
