// SPDX-License-Identifier: MIT
#include "harness/input_event.h"

#include <string_view>
#include <utility>

#include "machine/keyboard.h"

namespace piramelo::harness {

using machine::Micros;

// Builds input events and puts them into the emulated machine. Each builder fills the fields its
// kind uses and leaves the others at their defaults; applyInput then goes by the kind, pushing
// keys into the keyboard buffer or setting joystick state, and its result says what came of it. An
// event's time is not looked at here, so the caller must apply it at the right moment.
InputEvent keyEvent(Micros at, std::string key) {
  InputEvent event;
  event.kind = InputEvent::Kind::Key;
  event.at = at;
  event.keys = std::move(key);
  return event;
}

InputEvent buttonEvent(Micros at, int joystick, bool down) {
  InputEvent event;
  event.kind = InputEvent::Kind::Button;
  event.at = at;
  event.joystick = joystick;
  event.down = down;
  return event;
}

InputEvent stickEvent(Micros at, int joystick, int x, int y) {
  InputEvent event;
  event.kind = InputEvent::Kind::Stick;
  event.at = at;
  event.joystick = joystick;
  event.x = x;
  event.y = y;
  return event;
}

InputEvent quitEvent(Micros at) {
  InputEvent event;
  event.kind = InputEvent::Kind::Quit;
  event.at = at;
  return event;
}

Applied applyInput(machine::Machine& machine, const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::Key:
    case InputEvent::Kind::Text: {
      bool taken = false;
      std::string_view keys = event.keys;
      // A length of 0 ends the loop, so an event without keys comes back Lost. One key that fits
      // makes the whole event Taken, even if others of it are dropped.
      while (const std::size_t length = machine::keys::firstKeyLength(keys)) {
        if (machine.keyboard().push(keys.substr(0, length))) taken = true;
        keys.remove_prefix(length);
      }
      return taken ? Applied::Taken : Applied::Lost;
    }
    case InputEvent::Kind::Button:
      machine.joysticks().setButton(event.joystick, event.down);
      return Applied::Taken;
    case InputEvent::Kind::Stick:
      machine.joysticks().setStick(event.joystick, event.x, event.y);
      return Applied::Taken;
    case InputEvent::Kind::Quit:
      return Applied::Quit;
  }
  return Applied::Lost;
}

}  // namespace piramelo::harness
