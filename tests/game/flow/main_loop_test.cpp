// SPDX-License-Identifier: MIT
#include "game/flow/main_loop.h"

#include <gtest/gtest.h>

#include "game/state/tables.h"
#include "harness/harness.h"
#include "machine/errors.h"
#include "support/game_fixture.h"

namespace piramelo::game::flow {
namespace {

class MainLoopTest : public test_support::GameTest {};

// The pending bonus starts at 40 so that the zero afterwards shows it was dropped on the path that
// returns EndGame.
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
  // Each pair is the lives before and the lives left in reserve: 12 is cut to 8, one goes into
  // play, and 7 remain.
  const std::pair<int, int> cases[] = {{1, 0}, {3, 2}, {8, 7}, {9, 7}, {12, 7}};
  for (const auto& [before, reserve] : cases) {
    machine::Machine machine;
    harness::Harness harness{machine};
    // Quitting at the first turn ends startLife by ProgramExit, after the lives have already been
    // counted.
    harness.setScript(test_support::scriptOf("on turn 1 quit\n"));
    state::Game game{machine, harness};
    game.state.lives = before;
    game.state.roundNumber = 1;
    EXPECT_THROW(startLife(game), machine::ProgramExit);
    EXPECT_EQ(game.state.lives, reserve) << before << " lives";
  }
}

}  // namespace
}  // namespace piramelo::game::flow
