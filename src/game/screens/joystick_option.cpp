// SPDX-License-Identifier: MIT
#include "game/screens/joystick_option.h"

#include <string>

namespace piramelo::game::screens {

namespace {

struct StickReading {
  int x = 0;
  int y = 0;
};

struct StickSample {
  StickReading a;
  StickReading b;
};

// The first read samples all four axes; all four are always read, in this order.
StickSample sampleSticks(machine::Machine& m) {
  StickSample sample;
  sample.a.x = m.readStick(0);
  sample.b.x = m.readStick(2);
  sample.a.y = m.readStick(1);
  sample.b.y = m.readStick(3);
  return sample;
}

void setCentre(state::GameState& s, const StickReading& reading) {
  s.joyCenterX = reading.x;
  s.joyCenterY = reading.y;
}

bool leavesCalibration(const std::string& key) {
  return key == " " || key == std::string(1, machine::keys::kEsc);
}

// Waits for a button or the way out; the way out is not shown on the screen.
void calibrate(state::Game& game) {
  machine::Machine& m = game.machine;
  state::GameState& s = game.state;
  m.printText("", true);
  m.printText("Center Joystick and ", true);
  m.printText("press Joystick Button", true);
  game.harness.reach(port::Point::Calibrate);
  while (true) {
    if (leavesCalibration(m.pollKey())) return;
    // One centre serves both joysticks; joystick A's button is looked at first.
    if (m.readTrigger(1)) {
      setCentre(s, sampleSticks(m).a);
      return;
    }
    if (m.readTrigger(3)) {
      setCentre(s, sampleSticks(m).b);
      return;
    }
  }
}

}  // namespace

void runJoystickOption(state::Game& game) {
  state::GameState& s = game.state;
  game.machine.clearScreen();
  if (s.joystickEnabled) {
    // The centre stays for the next time the joystick is switched on.
    s.joystickEnabled = false;
    return;
  }
  // On before the calibration starts, so leaving it early still leaves the joystick on.
  s.joystickEnabled = true;
  calibrate(game);
}

}  // namespace piramelo::game::screens
