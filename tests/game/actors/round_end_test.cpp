// SPDX-License-Identifier: MIT
#include "game/actors/round_end.h"

#include <gtest/gtest.h>

#include "support/game_fixture.h"

namespace piramelo::game::actors {
namespace {

class RoundEndTest : public test_support::GameTest {};

struct FlashCase {
  int fruitTile;
  int snakeTile;
  int bonus;
};

TEST_F(RoundEndTest, TheRoundCompleteCount) {
  const FlashCase cases[] = {
      {0, 0, 125},                            // neither the SNAKE nor a FRUIT came
      {0, 7, 25},  {9, 7, 125}, {0, 1, 125},  // the SNAKE on the apex
      {1, 7, 225},                            // a FRUIT on the apex counts twice
      {1, 0, 325},
  };
  s.backgroundColor = 6;
  s.paletteNumber = 0;
  for (const FlashCase& c : cases) {
    s.pendingBonus = 0;
    s.fruitTile = c.fruitTile;
    s.snakeTile = c.snakeTile;
    flashRoundComplete(game);
    EXPECT_EQ(s.pendingBonus, c.bonus) << c.fruitTile << " " << c.snakeTile;
    EXPECT_EQ(machine.screen().background(), 6);
    EXPECT_EQ(machine.screen().palette(), 0);
  }
}

}  // namespace
}  // namespace piramelo::game::actors
