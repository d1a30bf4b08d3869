// SPDX-License-Identifier: MIT
#pragma once
// One piece of input for the game, from wherever it comes: a script's line, a recording's line,
// the window's or the page's devices. Each is applied to the machine by applyInput alone, so a
// scripted key and a typed one reach the game by the same road.
#include <string>

#include "machine/cost_model.h"
#include "machine/machine.h"

namespace piramelo::harness {

struct InputEvent {
  enum class Kind {
    Key,     // keys pressed, each as pollKey() gives it
    Text,    // a typed text, as the keys that type it
    Button,  // a joystick's button pressed or released
    Stick,   // a joystick's stick moved
    Quit,    // the player closed the program
  };
  Kind kind = Kind::Key;
  // When it reaches the machine on the virtual clock: the clock of the moment for real input,
  // the trigger's time for a script's timed line (0 for a line fired at a point).
  machine::Micros at = 0;
  std::string keys;   // Key, Text: one after another (keys::firstKeyLength)
  int joystick = 0;   // Button, Stick: 0 = A, 1 = B
  bool down = false;  // Button
  int x = 0;          // Stick
  int y = 0;
};

InputEvent keyEvent(machine::Micros at, std::string key);
InputEvent buttonEvent(machine::Micros at, int joystick, bool down);
InputEvent stickEvent(machine::Micros at, int joystick, int x, int y);
InputEvent quitEvent(machine::Micros at);

// What applying an event came to.
enum class Applied {
  Taken,  // the machine has it
  Lost,   // a key found the keyboard buffer full, or was empty: the game never got it
  Quit,   // the run is to end: that is the caller's to do
};

// Puts the event into the machine: keys into the keyboard buffer, buttons and sticks into the
// joysticks. Only a single key can be lost; of several, those that fit are taken.
Applied applyInput(machine::Machine& machine, const InputEvent& event);

}  // namespace piramelo::harness
