// SPDX-License-Identifier: MIT
#pragma once
// Which connected device plays joystick A and which joystick B. Devices come and go while the
// game runs: a new device takes the lowest free slot, so a controller plugged in after A was
// unplugged becomes the new A while B stays B.
#include <array>

namespace piramelo::backends::support {

inline constexpr int kJoystickSlots = 2;
inline constexpr int kNoSlot = -1;

class DeviceSlots {
 public:
  // The slot that device now holds (the one it already had, if any), or kNoSlot when both are
  // taken.
  int claim(int device);
  // The slot the device gave up, or kNoSlot when it held none.
  int release(int device);
  int slotOf(int device) const;
  bool full() const;

  static constexpr int kNoDevice = -1;

 private:
  std::array<int, kJoystickSlots> devices_{kNoDevice, kNoDevice};
};

}  // namespace piramelo::backends::support
