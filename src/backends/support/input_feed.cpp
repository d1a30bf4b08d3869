// SPDX-License-Identifier: MIT
#include "backends/support/input_feed.h"

namespace piramelo::backends::support {

bool InputFeed::give(harness::InputEvent event) {
  event.at = machine_.now();
  if (harness::applyInput(machine_, event) != harness::Applied::Taken) return false;
  gave_ = true;
  if (recorder_ != nullptr) recorder_->record(event);
  return true;
}

// Written as a release of the button and a centred stick, which is what a script can say and
// leaves the joystick just as the release does.
void InputFeed::release(int joystick) {
  button(joystick, false);
  stick(joystick, machine::kStickCentre, machine::kStickCentre);
}

}  // namespace piramelo::backends::support
