/*
 * Checks that stickReading maps a signed 16-bit axis onto 0 to 255, with rest at kStickCentre and
 * no step back on the way up.
 */
#include "backends/support/stick_reading.h"

#include <gtest/gtest.h>

#include "machine/joysticks.h"

namespace platform::sdl {
namespace {

TEST(StickReading, EndsAndRestMatchTheOldPort) {
  EXPECT_EQ(stickReading(-32768), 0);
  EXPECT_EQ(stickReading(0), kStickCentre);
  EXPECT_EQ(stickReading(32767), 255);
}

TEST(StickReading, GrowsWithTheAxisAndStaysInRange) {
  int previous = stickReading(-32768);
  // Steps of 97 end at 32707; the test above covers 32767 itself.
  for (int axis = -32768; axis <= 32767; axis += 97) {
    const int reading = stickReading(axis);
    EXPECT_GE(reading, previous) << axis;
    EXPECT_LE(reading, 255) << axis;
    previous = reading;
  }
}

}  // namespace
}  // namespace platform::sdl
