// SPDX-License-Identifier: MIT
#include "game/flow/rounds.h"

#include <gtest/gtest.h>

#include "game/actors/board.h"
#include "support/game_fixture.h"
#include "support/screen_text.h"

namespace piramelo::game::flow {
namespace {

using test_support::rowText;

class RoundsTest : public test_support::GameTest {
 protected:
  void SetUp() override { play(""); }
};

TEST_F(RoundsTest, IntrosNameTheRoundAndItsPoints) {
  struct Case {
    int round;
    const char* title;
    const char* label;
    actors::TileFaces last;
  };
  const Case cases[] = {
      {1, "              Round 1", "10 pts", {3, 0, 0}},
      {3, "              Round 3", "20 pts", {3, 0, 0}},
      {5, "              Round 5", "30 pts", {3, 2, 2}},
      {6, "              Round  6", "40 pts", {3, 3, 3}},
      {12, "              Round  12", "40 pts", {3, 3, 3}},
  };
  for (const Case& c : cases) {
    s.roundNumber = c.round;
    s.lives = 4;
    showRoundIntro(game);
    EXPECT_EQ(rowText(machine.screen(), 1), c.title);
    EXPECT_EQ(test_support::textAt(machine.screen(), 15, 30, 6), c.label);
    EXPECT_EQ(s.lives, c.round == 1 ? 3 : 6);
    // The demonstration tile ends in the round's finished colours.
    EXPECT_EQ(machine.screen().pixel(150, 105), c.last.top);
    EXPECT_EQ(machine.screen().pixel(140, 112), c.last.left);
  }
}

TEST_F(RoundsTest, StartRoundClearsTheColoursAndTakesTheLevelRow) {
  play("on pause key space\n");
  s.roundNumber = 9;
  s.topColor.fill(3);
  s.tilesDone = 17;
  s.landingPending = true;
  EXPECT_EQ(startRound(game), Flow::StartLife);
  EXPECT_EQ(s.topColor[0], 3);  // tile 0 keeps reading as finished
  for (int t = 1; t <= state::kTileCount; ++t)
    EXPECT_EQ(s.topColor[t], 0);
  EXPECT_EQ(s.tilesDone, 0);
  EXPECT_FALSE(s.landingPending);
  EXPECT_EQ(s.turnDelay, 250);
  EXPECT_EQ(s.snakeMoveInterval, 4);
}

// Repeated single-precision subtraction: round 20 comes out a hair below zero, where the chance
// of a FRUIT is already 20 x 5 % = 1; from round 21 on the threshold is clearly negative.
TEST(FruitThreshold, FallsBelowZeroByRoundTwentyOne) {
  float threshold = 0.95f;
  for (int round = 2; round <= 22; ++round) {
    threshold -= 0.05f;
    if (round < 20) {
      EXPECT_GT(threshold, 0.0f) << round;
    } else if (round == 20) {
      EXPECT_NEAR(threshold, 0.0f, 1e-6f);
    } else {
      EXPECT_LT(threshold, -0.04f) << round;
    }
  }
}

}  // namespace
}  // namespace piramelo::game::flow
