// SPDX-License-Identifier: MIT
#include "backends/support/input_feed.h"

namespace platform::sdl {

bool InputFeed::give(InputEvent event) {
  event.at = machine_.now();
  if (applyInput(machine_, event) != Applied::Taken) return false;
  gave_ = true;
  if (recorder_ != nullptr) recorder_->record(event);
  return true;
}

// Written as a release of the button and a centred stick, which is what a script can say and
// leaves the joystick just as the release does.
void InputFeed::release(int joystick) {
  button(joystick, false);
  stick(joystick, kStickCentre, kStickCentre);
}

}  // namespace platform::sdl
