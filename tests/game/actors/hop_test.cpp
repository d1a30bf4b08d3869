// SPDX-License-Identifier: MIT
#include "game/actors/hop.h"

#include <gtest/gtest.h>

namespace piramelo::game::actors {
namespace {

// Compares the three in-between positions of a hop with fixed pixel values, for the four moves on
// the board and for a longer hop, and then checks the rounding helper alone.
struct HopCase {
  HopPoint from;
  HopPoint to;
  std::array<HopPoint, 3> frames;
};

TEST(Hop, FramesOfTheFourMovesAndOfALongHop) {
  const HopPoint s{100, 100};
  const HopCase cases[] = {
      {s, {115, 86}, {{{104, 89}, {108, 79}, {112, 82}}}},    // up-right
      {s, {85, 86}, {{{96, 89}, {92, 79}, {88, 82}}}},        // up-left
      {s, {115, 114}, {{{104, 96}, {108, 93}, {112, 103}}}},  // down-right
      {s, {85, 114}, {{{96, 96}, {92, 93}, {88, 103}}}},      // down-left
      {{135, 8}, {150, 22}, {{{139, 4}, {143, 1}, {147, 11}}}},
      // The instruction pages hop ZUMO over any distance.
      {{135, 8}, {195, 92}, {{{150, 22}, {165, 36}, {180, 64}}}},
  };
  for (const HopCase& c : cases) {
    EXPECT_EQ(hopFrames(c.from, c.to), c.frames) << c.to.x << "," << c.to.y;
  }
}

TEST(Hop, HalvesRoundAwayFromZero) {
  // Exact halves move away from zero on both sides, so 10.5 gives 11 and -10.5 gives -11, and left
  // and right hops mirror each other.
  EXPECT_EQ(nearest(10.5f), 11);
  EXPECT_EQ(nearest(3.5f), 4);
  EXPECT_EQ(nearest(-3.75f), -4);
  EXPECT_EQ(nearest(-10.5f), -11);
  EXPECT_EQ(nearest(-0.4f), 0);
}

}  // namespace
}  // namespace piramelo::game::actors
