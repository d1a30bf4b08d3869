// SPDX-License-Identifier: MIT
#include "backends/support/pad_follower.h"

#include <string>
#include <utility>

namespace piramelo::backends::support {

void PadFollower::pointReached(port::Point point, InputFeed& feed) {
  const PadScreen before = screen_;
  screen_ = padScreenAt(point, screen_);
  if (screen_ == PadScreen::Line && before != PadScreen::Line) speller_.reset();
  if (point != port::Point::Ask) return;
  // A button still held from the last pause screen reads as released until it is let go and
  // pressed again, so it cannot answer the question.
  for (int slot = 0; slot < kJoystickSlots; ++slot) {
    if (held_[slot].trigger == kNoButton) continue;
    held_[slot].trigger = kNoButton;
    feed.button(slot, false);
  }
}

bool PadFollower::press(int slot, int id, PadButton button, bool down, InputFeed& feed) {
  if (!down) {
    letGo(slot, id, feed);
    return false;
  }
  return act(slot, id, padAction(screen_, button, controls_), feed);
}

void PadFollower::pressTrigger(int slot, int id, bool down, InputFeed& feed) {
  if (!down) {
    letGo(slot, id, feed);
    return;
  }
  act(slot, id, PadAction{true, "", PadCommand::None}, feed);
}

void PadFollower::pushStick(int slot, std::optional<PadButton> arrow, InputFeed& feed) {
  Held& held = held_[slot];
  if (arrow == held.arrow) return;
  held.arrow = arrow;
  if (!arrow || controls_.joystick) return;
  act(slot, kNoButton, padAction(screen_, *arrow, controls_), feed);
}

void PadFollower::joined(int slot, int triggerId, bool triggerHeld,
                         std::optional<PadButton> arrow) {
  held_[slot] = Held{triggerHeld ? triggerId : kNoButton, arrow};
}

// A release lets the joystick's button go only when it is the button that holds it, whatever
// the button means on the screen the game has come to since it was pressed.
void PadFollower::letGo(int slot, int id, InputFeed& feed) {
  if (held_[slot].trigger == kNoButton || held_[slot].trigger != id) return;
  held_[slot].trigger = kNoButton;
  feed.button(slot, false);
}

// Keys and commands are given once, as the button goes down.
bool PadFollower::act(int slot, int id, const PadAction& action, InputFeed& feed) {
  if (action.trigger && id != kNoButton) {
    held_[slot].trigger = id;
    feed.button(slot, true);
  }
  feed.key(action.key);
  if (action.command == PadCommand::Pause) return true;
  for (std::string& key : speller_.keysFor(action.command))
    feed.key(std::move(key));
  return false;
}

}  // namespace piramelo::backends::support
