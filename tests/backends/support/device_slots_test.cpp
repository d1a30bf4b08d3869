// SPDX-License-Identifier: MIT
#include "backends/support/device_slots.h"

#include <gtest/gtest.h>

namespace piramelo::backends::support {
namespace {

// Checks how DeviceSlots hands its two slots, 0 and 1, to device numbers through claim, slotOf and
// release. Each test starts with an empty object, so the order of claims decides who gets which
// slot.
TEST(DeviceSlots, FirstDeviceIsAAndSecondIsB) {
  DeviceSlots slots;
  EXPECT_EQ(slots.claim(7), 0);
  EXPECT_EQ(slots.claim(3), 1);
  EXPECT_TRUE(slots.full());
  EXPECT_EQ(slots.slotOf(7), 0);
  EXPECT_EQ(slots.slotOf(3), 1);
}

TEST(DeviceSlots, AThirdDeviceIsLeftOut) {
  DeviceSlots slots;
  slots.claim(1);
  slots.claim(2);
  EXPECT_EQ(slots.claim(5), kNoSlot);
  EXPECT_EQ(slots.slotOf(5), kNoSlot);
}

TEST(DeviceSlots, ClaimingTwiceKeepsTheSlot) {
  DeviceSlots slots;
  EXPECT_EQ(slots.claim(4), 0);
  EXPECT_EQ(slots.claim(4), 0);
  // Had the second claim taken slot 1 as well, the object would now be full.
  EXPECT_FALSE(slots.full());
}

TEST(DeviceSlots, UnpluggingAFreesItForTheNextDeviceWhileBStays) {
  DeviceSlots slots;
  slots.claim(1);
  slots.claim(2);
  EXPECT_EQ(slots.release(1), 0);
  EXPECT_EQ(slots.slotOf(1), kNoSlot);
  EXPECT_EQ(slots.claim(9), 0);
  EXPECT_EQ(slots.slotOf(2), 1);
}

TEST(DeviceSlots, ReleasingAnUnknownDeviceChangesNothing) {
  DeviceSlots slots;
  slots.claim(1);
  EXPECT_EQ(slots.release(8), kNoSlot);
  // Slot 1 is still empty here, so the no-device value must not match an empty slot.
  EXPECT_EQ(slots.release(DeviceSlots::kNoDevice), kNoSlot);
  EXPECT_EQ(slots.slotOf(1), 0);
  EXPECT_EQ(slots.slotOf(DeviceSlots::kNoDevice), kNoSlot);
}

}  // namespace
}  // namespace piramelo::backends::support
