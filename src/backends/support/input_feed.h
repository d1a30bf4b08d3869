#pragma once
// Real input on its way into the machine. Every key, button and stick change that the game is
// given passes through here, stamped with the machine's clock of that moment, so that a
// recording holds exactly what the game got and when. Knows nothing of SDL.
#include <string>

#include "harness/recorder.h"
#include "machine/machine.h"

namespace platform::sdl {

class InputFeed {
 public:
  // `recorder` may be null: nothing is recorded.
  InputFeed(Machine& machine, Recorder* recorder) : machine_(machine), recorder_(recorder) {}

  // Puts a key in the keyboard buffer. A key lost to a full buffer never reached the game, so
  // it is not recorded either. Returns whether it was taken.
  bool key(std::string key);
  void button(int joystick, bool down);  // joystick 0 = A, 1 = B
  void stick(int joystick, int x, int y);
  // The device of that joystick went away: its button reads as released, its stick as centred.
  void release(int joystick);

  // Whether anything reached the game through this feed.
  bool gaveInput() const { return gave_; }

 private:
  Machine& machine_;
  Recorder* recorder_;
  bool gave_ = false;
};

}  // namespace platform::sdl
