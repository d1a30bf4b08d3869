// SPDX-License-Identifier: MIT
#include "game/actors/snake.h"

#include <gtest/gtest.h>

#include "game/state/tables.h"

namespace piramelo::game::actors {
namespace {

struct DirectionCase {
  int round;
  int snakeTile;
  int zumoTile;
  float verticalDraw;
  float horizontalDraw;
  const char* direction;
};

TEST(SnakeDirection, TowardsZumoWithTenPercentErrors) {
  const DirectionCase cases[] = {
      {1, 13, 25, 0.1f, 0.1f, "LL"},  // straight below: down and to the left
      {1, 13, 1, 0.1f, 0.1f, "UL"},   // straight above
      {1, 13, 14, 0.1f, 0.1f, "UR"},  // same row: up
      {1, 13, 12, 0.1f, 0.1f, "UL"},
      {1, 13, 19, 0.1f, 0.1f, "LR"},
      {1, 13, 19, 0.9f, 0.1f, "UR"},  // a draw of 0.9 flips the vertical letter
      {1, 13, 19, 0.1f, 0.9f, "LL"},  // and the horizontal one
      {1, 13, 19, 0.95f, 0.95f, "UL"},
      {1, 13, 19, 0.89999f, 0.1f, "LR"},
      {2, 25, 25, 0.95f, 0.1f, "LL"},  // rounds 1 and 2: down off the bottom row by a flip
      {3, 25, 25, 0.95f, 0.1f, "UL"},  // from round 3 never down from the bottom row
      {3, 22, 28, 0.1f, 0.1f, "UR"},
      {3, 22, 23, 0.95f, 0.1f, "UR"},  // the whole bottom row, its first tile too
      {3, 28, 27, 0.95f, 0.1f, "UL"},  // and its last
      {3, 21, 28, 0.1f, 0.1f, "LR"},   // tile 21 is not on the bottom row
  };
  for (const DirectionCase& c : cases) {
    state::GameState s;
    s.roundNumber = c.round;
    s.snakeTile = c.snakeTile;
    s.snakeX = state::standX(c.snakeTile);
    s.snakeY = state::standY(c.snakeTile);
    s.zumoX = state::standX(c.zumoTile);
    s.zumoY = state::standY(c.zumoTile);
    EXPECT_STREQ(state::moveCode(snakeDirection(s, c.verticalDraw, c.horizontalDraw)), c.direction)
        << "round " << c.round << " snake " << c.snakeTile << " zumo " << c.zumoTile;
  }
}

}  // namespace
}  // namespace piramelo::game::actors
