#include "core/main_loop.h"

#include <gtest/gtest.h>

#include "core/tables.h"
#include "platform/errors.h"

namespace core {
namespace {

class MainLoopTest : public ::testing::Test {
 protected:
  platform::Machine machine;
  Game game{machine};
  GameState& s = game.state;
};

TEST_F(MainLoopTest, NoLifeLeftEndsTheGameBeforeTheBoardIsDrawn) {
  s.pendingBonus = 40;
  s.lives = 0;
  EXPECT_EQ(startLife(game), Flow::EndGame);
  EXPECT_EQ(s.pendingBonus, 0);
  for (std::uint8_t p : machine.screen().pixels())
    ASSERT_EQ(p, 0);
}

// A life starts with at most 8 lives, one of which goes into play.
TEST(StartLife, LivesAreCappedAtEightAndOneGoesIntoPlay) {
  const std::pair<int, int> cases[] = {{1, 0}, {3, 2}, {8, 7}, {9, 7}, {12, 7}};
  for (const auto& [before, reserve] : cases) {
    platform::Machine machine;
    machine.setScript(platform::ScriptPlayer(platform::parseScript("on turn 1 quit\n", "s")));
    Game game{machine};
    game.state.lives = before;
    game.state.roundNumber = 1;
    EXPECT_THROW(startLife(game), platform::ProgramExit);
    EXPECT_EQ(game.state.lives, reserve) << before << " lives";
  }
}

struct FlashCase {
  int fruitTile;
  int snakeTile;
  int bonus;
};

TEST_F(MainLoopTest, TheRoundCompleteCount) {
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
}  // namespace core
