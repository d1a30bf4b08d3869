// SPDX-License-Identifier: MIT
#include "backends/support/pacer.h"

#include <gtest/gtest.h>

namespace piramelo::backends::support {
namespace {

constexpr machine::Micros kStartWall = 5'000'000;

class PacerTest : public testing::Test {
 protected:
  PacerTest() { pacer.lead(kStartWall, 0); }
  Pacer pacer;
};

TEST_F(PacerTest, GameAheadOfTheWallClockGetsTheDifferenceToSleep) {
  EXPECT_EQ(pacer.lead(kStartWall + 10'000, 16'000), 6'000);
}

TEST_F(PacerTest, ShortLagIsKeptSoTheGameCatchesUp) {
  EXPECT_EQ(pacer.lead(kStartWall + 100'000, 20'000), -80'000);
  // Caught up later: the lost time was made good, not forgotten.
  EXPECT_EQ(pacer.lead(kStartWall + 110'000, 110'000), 0);
}

TEST_F(PacerTest, LongHoldUpMovesTheBaseInsteadOfRacing) {
  EXPECT_EQ(pacer.lead(kStartWall + 2'000'000, 30'000), 0);
  // From the new base on, the clocks are compared afresh.
  EXPECT_EQ(pacer.lead(kStartWall + 2'010'000, 45'000), 5'000);
}

TEST_F(PacerTest, DuringALongWaitTheLivedMomentIsTheWallClocks) {
  // One step of the machine's clock: two seconds of waiting, to be slept through.
  EXPECT_EQ(pacer.lead(kStartWall, 2'000'000), 2'000'000);
  EXPECT_EQ(pacer.virtualAt(kStartWall + 500'000), 500'000);
}

TEST_F(PacerTest, AfterABaseMoveTheLivedMomentContinuesFromIt) {
  pacer.lead(kStartWall + 1'000'000, 40'000);
  EXPECT_EQ(pacer.virtualAt(kStartWall + 1'010'000), 50'000);
}

TEST(Pacer, FirstLookSetsTheBase) {
  Pacer pacer;
  EXPECT_FALSE(pacer.based());
  EXPECT_EQ(pacer.lead(123'456, 987'654), 0);
  EXPECT_TRUE(pacer.based());
  EXPECT_EQ(pacer.lead(124'456, 988'654), 0);
}

// At half speed a virtual second takes two real ones, and the lived moment moves at half pace.
TEST(PacerSpeed, AtHalfSpeedTheGameTakesTwiceTheWallTime) {
  Pacer pacer;
  pacer.setSpeed(50);
  pacer.lead(kStartWall, 0);
  EXPECT_EQ(pacer.lead(kStartWall + 1'000'000, 1'000'000), 1'000'000);
  EXPECT_EQ(pacer.lead(kStartWall + 2'000'000, 1'000'000), 0);
  EXPECT_EQ(pacer.virtualAt(kStartWall + 500'000), 250'000);
}

// The window's pause: the wall clock went on for three seconds, which the game does not make up.
TEST_F(PacerTest, ThePausedTimeIsNotMadeUp) {
  EXPECT_EQ(pacer.lead(kStartWall + 100'000, 100'000), 0);
  pacer.hold(3'000'000);
  EXPECT_EQ(pacer.lead(kStartWall + 3'110'000, 110'000), 0);
  EXPECT_EQ(pacer.virtualAt(kStartWall + 3'120'000), 120'000);
}

}  // namespace
}  // namespace piramelo::backends::support
