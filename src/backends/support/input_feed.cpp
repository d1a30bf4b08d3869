#include "backends/support/input_feed.h"

#include <utility>

namespace platform::sdl {

bool InputFeed::key(std::string key) {
  if (key.empty()) return false;
  const std::string given = key;
  if (!machine_.keyboard().push(std::move(key))) return false;
  gave_ = true;
  if (recorder_ != nullptr) recorder_->key(machine_.now(), given);
  return true;
}

void InputFeed::button(int joystick, bool down) {
  machine_.joysticks().setButton(joystick, down);
  gave_ = true;
  if (recorder_ != nullptr) recorder_->button(machine_.now(), joystick, down);
}

void InputFeed::stick(int joystick, int x, int y) {
  machine_.joysticks().setStick(joystick, x, y);
  gave_ = true;
  if (recorder_ != nullptr) recorder_->stick(machine_.now(), joystick, x, y);
}

// Written as a release of the button and a centred stick, which is what a script can say and
// leaves the joystick just as the release does.
void InputFeed::release(int joystick) {
  button(joystick, false);
  stick(joystick, kStickCentre, kStickCentre);
}

}  // namespace platform::sdl
