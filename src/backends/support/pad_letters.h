// SPDX-License-Identifier: MIT
#pragma once
// Spelling a name with the D-pad at a prompt that only takes typed keys: up and down step the
// letter under the cursor through the letters the prompt takes (capitals, small letters,
// digits, the code page's other letters, space), right keeps it and moves on, left deletes.
// The letter being chosen is typed and, at the next step, deleted again, so the prompt shows
// it as it shows any typed letter and a recording holds the very keys the game was given.
#include <string>
#include <vector>

#include "backends/support/pad_buttons.h"

namespace piramelo::backends::support {

// The letters in the order the D-pad steps through them, each as the key that types it.
const std::vector<std::string>& padLetters();

class PadSpeller {
 public:
  // The keys that carry out one of the name prompt's commands, in order.
  std::vector<std::string> keysFor(PadCommand command);
  // A new prompt: nothing is being chosen.
  void reset() { chosen_ = kNone; }

 private:
  static constexpr int kNone = -1;
  std::vector<std::string> step(int by);

  int chosen_ = kNone;  // the letter typed and not yet kept
};

}  // namespace piramelo::backends::support
