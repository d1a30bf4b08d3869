/*
 * Checks how one turn's move is chosen. The first tests call the two pure parts directly: the
 * reading of a stick against its centre, and the verdict on a tile the computer player might jump
 * to. The ReadInputTest cases then go through readPlayerInput, preparing keys, sticks and flags
 * and reading the move from the state. They also fix which source wins when several could answer.
 */
#include "game/actors/player_input.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <deque>

namespace actors {
namespace {

// A reading on either centre line is no move, however far the other axis is pushed: (50, 0) gives
// NM.
TEST(StickMove, StrictTestsAgainstTheCentre) {
  struct Case {
    int x, y;
    const char* move;
  };
  for (const Case c :
       {Case{51, 49, "UR"}, Case{49, 49, "UL"}, Case{51, 51, "LR"}, Case{49, 51, "LL"},
        Case{50, 0, "NM"}, Case{0, 50, "NM"}, Case{50, 50, "NM"}, Case{255, 255, "LR"}}) {
    EXPECT_STREQ(core::moveCode(stickMove(c.x, c.y, 50, 50)), c.move) << c.x << "," << c.y;
  }
}

// The draws are handed out in order and their use is counted, so a case fixes not only the verdict
// but also how many tests were reached before it.
struct JudgeCase {
  const char* what;
  AutoCandidate candidate;
  std::vector<float> draws;
  bool accepted;
  std::size_t drawsUsed;
};

TEST(JudgeCandidate, FiveTestsEachDrawingOneValue) {
  // zumo on 5, candidate 9 (fresh) unless said otherwise.
  const AutoCandidate fresh{9, 5, 0, 0, 0, false, 1};
  AutoCandidate onSnake = fresh;
  onSnake.snakeTile = 9;
  AutoCandidate offBoard = fresh;
  // Tile 0 lies off the board and its top colour reads 3, so this candidate looks finished as
  // well.
  offBoard.tile = 0;
  offBoard.topColor = 3;
  AutoCandidate finished = fresh;
  finished.topColor = 3;
  AutoCandidate stay{5, 5, 0, 0, 0, true, 2};
  AutoCandidate stayFirstSweep = stay;
  stayFirstSweep.sweep = 1;
  // The last two rows differ only in the fifth draw: 0.04 is accepted and 0.05 is not, which pins
  // the limit of the final test.
  const JudgeCase cases[] = {
      {"a fresh tile is taken", fresh, {0.5f, 0.5f, 0.5f}, true, 3},
      {"the snake's tile is avoided", onSnake, {0.5f}, false, 1},
      {"but not always", onSnake, {0.95f, 0.5f, 0.5f}, true, 3},
      // With no FRUIT on the board its tile is 0, so an off-board candidate matches it.
      {"the edge is avoided", offBoard, {0.5f}, false, 1},
      {"the edge, rarely", offBoard, {0.96f, 0.96f, 0.5f, 0.5f, 0.01f}, true, 5},
      {"a finished tile still draws test 3", finished, {0.5f, 0.5f, 0.1f, 0.1f, 0.5f}, false, 5},
      {"the last move again after a sweep", stay, {0.5f, 0.5f, 0.5f, 0.7f}, true, 4},
      {"not in the first sweep", stayFirstSweep, {0.5f, 0.5f, 0.5f, 0.7f, 0.04f}, true, 5},
      {"rejected in the end", stayFirstSweep, {0.5f, 0.5f, 0.5f, 0.7f, 0.05f}, false, 5},
  };
  for (const JudgeCase& c : cases) {
    std::deque<float> draws(c.draws.begin(), c.draws.end());
    std::size_t used = 0;
    const bool accepted = judgeCandidate(c.candidate, [&] {
      ++used;
      // Running out of prepared values yields 0 instead of reading an empty queue; the count still
      // goes up, so a surplus draw shows in drawsUsed.
      const float r = draws.empty() ? 0.0f : draws.front();
      if (!draws.empty()) draws.pop_front();
      return r;
    });
    EXPECT_EQ(accepted, c.accepted) << c.what;
    EXPECT_EQ(used, c.drawsUsed) << c.what;
  }
}

class ReadInputTest : public testing_support::GameTest {
 protected:
  // With both centres at 50, stick values of 40 and 60 lie clearly on one side.
  void SetUp() override {
    s.keyMap = core::KeyMap{};
    s.zumoTile = 5;
    s.joyCenterX = 50;
    s.joyCenterY = 50;
    machine.enableTriggers();
  }
  void type(std::initializer_list<const char*> keys) {
    for (const char* k : keys)
      machine.keyboard().push(k);
  }
};

TEST_F(ReadInputTest, DefaultKeysMoveAndDropWhatIsTypedAhead) {
  const std::pair<const char*, const char*> keys[] = {
      {"8", "UR"}, {"7", "UL"}, {"4", "LL"}, {"5", "LR"}};
  for (const auto& [key, move] : keys) {
    // One call must use the first key and throw the rest away. A leftover "8" would otherwise be
    // the first key of the next case and turn its move into UR.
    type({key, "8", "x"});
    EXPECT_EQ(readPlayerInput(game), InputResult::Move);
    EXPECT_STREQ(core::moveCode(s.moveDir), move);
    EXPECT_TRUE(machine.keyboard().empty());
    EXPECT_EQ(game.turn.key, key);
  }
}

TEST_F(ReadInputTest, NothingGivesNoMove) {
  // Move is the result even when nothing was pressed; the NM in moveDir is what tells that ZUMO
  // stays.
  EXPECT_EQ(readPlayerInput(game), InputResult::Move);
  EXPECT_STREQ(core::moveCode(s.moveDir), "NM");
  EXPECT_EQ(game.turn.key, "");
}

TEST_F(ReadInputTest, TestKeysWorkOnlyInTestMode) {
  type({"p"});
  readPlayerInput(game);
  EXPECT_EQ(s.lives, 0);
  s.testMode = true;
  type({"P"});
  readPlayerInput(game);
  EXPECT_EQ(s.lives, 1);
  EXPECT_STREQ(core::moveCode(s.moveDir), "NM");
  type({"R"});
  EXPECT_EQ(readPlayerInput(game), InputResult::NextRound);
}

// Move keys are looked up before test keys, so a player who puts a move on "r" does not skip the
// round.
TEST_F(ReadInputTest, AMoveKeyEqualToATestKeyIsAMove) {
  s.testMode = true;
  s.keyMap.keyUpLeft = "r";
  type({"r"});
  EXPECT_EQ(readPlayerInput(game), InputResult::Move);
  EXPECT_STREQ(core::moveCode(s.moveDir), "UL");
}

TEST_F(ReadInputTest, TheHeldButtonDecidesWhenTheKeyIsNoMove) {
  s.joystickEnabled = true;
  machine.joysticks().setStick(0, 60, 40);
  machine.joysticks().setStick(1, 40, 60);
  machine.joysticks().setButton(1, true);
  // The "x" is no move key, so the choice falls to the sticks: (40, 60) is left of and below the
  // centre, hence LL.
  type({"x"});
  readPlayerInput(game);
  EXPECT_STREQ(core::moveCode(s.moveDir), "LL");  // joystick B
  machine.joysticks().setButton(0, true);
  readPlayerInput(game);
  EXPECT_STREQ(core::moveCode(s.moveDir), "UR");  // both held: A decides
  s.joystickEnabled = false;
  readPlayerInput(game);
  EXPECT_STREQ(core::moveCode(s.moveDir), "NM");
}

TEST_F(ReadInputTest, AnyKeyEndsTheDemonstration) {
  s.demoMode = true;
  type({"z"});
  readPlayerInput(game);
  EXPECT_FALSE(s.demoMode);
  EXPECT_STREQ(core::moveCode(s.moveDir), "NM");
}

TEST_F(ReadInputTest, TheComputerPlayerRemembersItsLastMove) {
  s.demoMode = true;
  // Tile 0 must read as finished, or places off the board would look like fresh tiles to the
  // computer player.
  s.topColor[0] = 3;
  readPlayerInput(game);
  EXPECT_TRUE(s.demoMode);
  EXPECT_NE(s.moveDir, core::Move::Unset);
  EXPECT_EQ(game.lastAutoDir, s.moveDir);
}

}  // namespace
}  // namespace actors
