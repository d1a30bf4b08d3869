// SPDX-License-Identifier: MIT
#pragma once
// Two analogue joysticks, A and B, each with one button and a stick read as 0..255 per axis.
#include <array>

namespace piramelo::machine {

// A stick at rest reads the centre the game assumes until it is calibrated.
inline constexpr int kStickCentre = 50;

class Joysticks {
 public:
  // Back end and script side.
  void setButton(int joystick, bool down);  // joystick 0 = A, 1 = B
  void setStick(int joystick, int x, int y);
  void release(int joystick);  // a device that went away: button up, stick centred

  // Game side.
  void enableTriggers() { triggersEnabled_ = true; }
  // n = 1 / 3: button of A / B held now; n = 0 / 2: pressed since the last such call (the
  // latch is cleared by the read; presses count only after enableTriggers()).
  bool readTrigger(int n);
  // n = 0 samples all four axes and gives A's x; 1 A's y, 2 B's x, 3 B's y from that sample.
  int readStick(int n);

 private:
  struct Stick {
    bool held = false;
    bool latched = false;
    int x = kStickCentre;
    int y = kStickCentre;
  };
  std::array<Stick, 2> sticks_{};
  std::array<int, 4> sample_{kStickCentre, kStickCentre, kStickCentre, kStickCentre};
  bool triggersEnabled_ = false;
};

}  // namespace piramelo::machine
