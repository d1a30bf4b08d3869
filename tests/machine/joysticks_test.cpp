// SPDX-License-Identifier: MIT
#include "machine/joysticks.h"

#include <gtest/gtest.h>

namespace piramelo::machine {
namespace {

TEST(Joysticks, HeldReadsOnEveryCallLatchedOncePerPress) {
  Joysticks j;
  j.enableTriggers();
  j.setButton(0, true);
  // Odd numbers tell whether a button is down now, even ones whether it was pressed since the last
  // even read: button 0 answers to 1 and 0, button 1 to 3 and 2. Reading 0 clears the latch,
  // though the button is still held.
  EXPECT_TRUE(j.readTrigger(1));
  EXPECT_TRUE(j.readTrigger(1));
  EXPECT_TRUE(j.readTrigger(0));
  EXPECT_FALSE(j.readTrigger(0));
  EXPECT_FALSE(j.readTrigger(3));
  EXPECT_FALSE(j.readTrigger(2));
}

TEST(Joysticks, AShortPressBetweenReadsIsLatched) {
  Joysticks j;
  j.enableTriggers();
  j.setButton(1, true);
  j.setButton(1, false);
  EXPECT_FALSE(j.readTrigger(3));
  EXPECT_TRUE(j.readTrigger(2));
}

TEST(Joysticks, PressesBeforeTriggersAreEnabledAreNotLatched) {
  Joysticks j;
  j.setButton(0, true);
  j.setButton(0, false);
  j.enableTriggers();
  EXPECT_FALSE(j.readTrigger(0));
}

TEST(Joysticks, SticksAreSampledTogether) {
  Joysticks j;
  j.setStick(0, 10, 20);
  j.setStick(1, 30, 40);
  // Stick 0 takes the sample of all four axes, and 1 to 3 only answer from it, so the order of
  // these reads matters.
  EXPECT_EQ(j.readStick(0), 10);
  j.setStick(0, 99, 99);  // moved after the sample: not seen until the next readStick(0)
  EXPECT_EQ(j.readStick(2), 30);
  EXPECT_EQ(j.readStick(1), 20);
  EXPECT_EQ(j.readStick(3), 40);
  EXPECT_EQ(j.readStick(0), 99);
}

TEST(Joysticks, ARemovedDeviceReadsReleasedAndCentred) {
  Joysticks j;
  j.setButton(0, true);
  j.setStick(0, 0, 255);
  j.release(0);
  EXPECT_FALSE(j.readTrigger(1));
  // This read must come first: it takes the sample that the next one looks at.
  EXPECT_EQ(j.readStick(0), kStickCentre);
  EXPECT_EQ(j.readStick(1), kStickCentre);
}

}  // namespace
}  // namespace piramelo::machine
