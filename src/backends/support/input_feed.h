// SPDX-License-Identifier: MIT
#pragma once
// Real input on its way into the machine. Every key, button and stick change that the game is
// given passes through here, stamped with the machine's clock of that moment, so that a
// recording holds exactly what the game got and when. Knows nothing of SDL.
#include <string>
#include <utility>

#include "harness/input_event.h"

#include "harness/recorder.h"
#include "machine/machine.h"

namespace piramelo::backends::support {

class InputFeed {
 public:
  // `recorder` may be null: nothing is recorded.
  InputFeed(machine::Machine& machine, harness::Recorder* recorder)
      : machine_(machine), recorder_(recorder) {}

  // Gives the event to the machine (`applyInput`), stamped with its clock, and has it recorded.
  // A key lost to a full buffer never reached the game, so it is not recorded either. Returns
  // whether the machine took it.
  bool give(harness::InputEvent event);
  bool key(std::string key) { return give(harness::keyEvent(0, std::move(key))); }
  void button(int joystick, bool down) {
    give(harness::buttonEvent(0, joystick, down));
  }  // 0 = A, 1 = B
  void stick(int joystick, int x, int y) { give(harness::stickEvent(0, joystick, x, y)); }
  // The device of that joystick went away: its button reads as released, its stick as centred.
  void release(int joystick);

  // Whether anything reached the game through this feed.
  bool gaveInput() const { return gave_; }

 private:
  machine::Machine& machine_;
  harness::Recorder* recorder_;
  bool gave_ = false;
};

}  // namespace piramelo::backends::support
