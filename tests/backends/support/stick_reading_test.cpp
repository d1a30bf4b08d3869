// SPDX-License-Identifier: MIT
#include "backends/support/stick_reading.h"

#include <gtest/gtest.h>

#include "machine/joysticks.h"

namespace piramelo::backends::support {
namespace {

struct AxisCase {
  int axis;
  int reading;
};

TEST(StickReading, RestAndTheDeadZoneReadTheCentreAndTheEndsReachTheRange) {
  const AxisCase cases[] = {
      {0, 50},      {1, 50},      {-1, 50}, {128, 50},  // a controller at rest
      {8000, 50},   {-8000, 50},                        // the edge of the dead zone
      {8100, 51},   {-8300, 49},                        // just past it: one count
      {20384, 153}, {-20384, 25},                       // half way out
      {32767, 255}, {-32768, 0},                        // full push
  };
  for (const AxisCase& c : cases) {
    EXPECT_EQ(stickReading(c.axis), c.reading) << c.axis;
  }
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
}  // namespace piramelo::backends::support
