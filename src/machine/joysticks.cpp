// SPDX-License-Identifier: MIT
#include "machine/joysticks.h"

#include <algorithm>

namespace piramelo::machine {

namespace {
int clampReading(int v) {
  return std::clamp(v, 0, 255);
}
}  // namespace

void Joysticks::setButton(int joystick, bool down) {
  Stick& stick = sticks_[joystick & 1];
  // The latch catches the moment of the press, so a short press between two reads counts.
  if (down && !stick.held && triggersEnabled_) stick.latched = true;
  stick.held = down;
}

void Joysticks::setStick(int joystick, int x, int y) {
  Stick& stick = sticks_[joystick & 1];
  stick.x = clampReading(x);
  stick.y = clampReading(y);
}

void Joysticks::release(int joystick) {
  Stick& stick = sticks_[joystick & 1];
  stick.held = false;
  stick.x = kStickCentre;
  stick.y = kStickCentre;
}

// Bit 1 of n picks the joystick, bit 0 the kind of read: 0 and 2 take the latched press and clear
// it, 1 and 3 give the button as it is now.
bool Joysticks::readTrigger(int n) {
  Stick& stick = sticks_[(n >> 1) & 1];
  if ((n & 1) != 0) return stick.held;
  const bool pressed = stick.latched;
  stick.latched = false;
  return pressed;
}

int Joysticks::readStick(int n) {
  if (n == 0) {
    // Reads 1 to 3 keep answering from this sample, however the sticks move, until the next read
    // 0.
    sample_ = {sticks_[0].x, sticks_[0].y, sticks_[1].x, sticks_[1].y};
  }
  return sample_[n & 3];
}

}  // namespace piramelo::machine
