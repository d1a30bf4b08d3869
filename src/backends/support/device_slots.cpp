// SPDX-License-Identifier: MIT
#include "backends/support/device_slots.h"

namespace piramelo::backends::support {

// Keeps a table of which device holds which slot. Claiming first looks for a slot already held, so
// a repeated claim changes nothing, and releasing frees the slot for the next claim.
int DeviceSlots::claim(int device) {
  const int held = slotOf(device);
  if (held != kNoSlot) return held;
  for (int slot = 0; slot < kJoystickSlots; ++slot) {
    if (devices_[slot] == kNoDevice) {
      devices_[slot] = device;
      return slot;
    }
  }
  return kNoSlot;
}

int DeviceSlots::release(int device) {
  const int slot = slotOf(device);
  if (slot != kNoSlot) devices_[slot] = kNoDevice;
  return slot;
}

int DeviceSlots::slotOf(int device) const {
  // kNoDevice marks a free slot, so without this check it would match the first empty one.
  if (device == kNoDevice) return kNoSlot;
  for (int slot = 0; slot < kJoystickSlots; ++slot) {
    if (devices_[slot] == device) return slot;
  }
  return kNoSlot;
}

bool DeviceSlots::full() const {
  for (int device : devices_) {
    if (device == kNoDevice) return false;
  }
  return true;
}

}  // namespace piramelo::backends::support
