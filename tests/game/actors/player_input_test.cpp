// SPDX-License-Identifier: MIT
#include "game/actors/player_input.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <deque>

namespace piramelo::game::actors {
namespace {

// Checks how one turn's move is chosen: from a stick position, a typed key or the computer
// player's random draws. Directions are compared through moveCode as two letters, U or L for up or
// down and then L or R, with NM for no move. The computer player's tests feed scripted draws and
// count those taken, because the count shows how far the judging went before it was settled. The
// input tests share one game and often read it several times, so what one read leaves behind
// matters to the next.
TEST(StickMove, StrictTestsAgainstTheCentre) {
  struct Case {
    int x, y;
    const char* move;
  };
  // Both axes have to differ from the centre. At (50, 0) y is far above it, but x equals 50 and
  // the result is NM; one step aside, (51, 49) is already UR, as a smaller y means up.
  for (const Case c :
       {Case{51, 49, "UR"}, Case{49, 49, "UL"}, Case{51, 51, "LR"}, Case{49, 51, "LL"},
        Case{50, 0, "NM"}, Case{0, 50, "NM"}, Case{50, 50, "NM"}, Case{255, 255, "LR"}}) {
    EXPECT_STREQ(state::moveCode(stickMove(c.x, c.y, 50, 50)), c.move) << c.x << "," << c.y;
  }
}

struct JudgeCase {
  const char* what;
  AutoCandidate candidate;
  std::vector<float> draws;
  bool accepted;
  // Each test reached takes one draw, so the count tells which test ended the judging: 1 for a
  // tile refused at once, 3 for a fresh tile taken by the third, 5 when the last had to decide.
  std::size_t drawsUsed;
};

TEST(JudgeCandidate, FiveTestsEachDrawingOneValue) {
  // zumo on 5, candidate 9 (fresh) unless said otherwise.
  const AutoCandidate fresh{9, 5, 0, 0, 0, false, 1};
  AutoCandidate onSnake = fresh;
  onSnake.snakeTile = 9;
  AutoCandidate offBoard = fresh;
  offBoard.tile = 0;
  // The finished top keeps test 3 from taking the off-board tile, so once two draws of 0.96 have
  // let it past the first two tests, it still has to wait for the fifth draw, 0.01.
  offBoard.topColor = 3;
  AutoCandidate finished = fresh;
  finished.topColor = 3;
  // Staying has topColor 0 like the fresh tile, yet a third draw of 0.5 does not take it. In sweep
  // 2 the fourth draw, 0.7, does. In sweep 1 the same 0.7 fails and the fifth draw decides: 0.04
  // accepts, 0.05 refuses.
  AutoCandidate stay{5, 5, 0, 0, 0, true, 2};
  AutoCandidate stayFirstSweep = stay;
  stayFirstSweep.sweep = 1;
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
      // A draw past the end of the list gives 0 but is still counted, so a judgement that runs on
      // too long fails on drawsUsed even if its answer happens to match.
      const float r = draws.empty() ? 0.0f : draws.front();
      if (!draws.empty()) draws.pop_front();
      return r;
    });
    EXPECT_EQ(accepted, c.accepted) << c.what;
    EXPECT_EQ(used, c.drawsUsed) << c.what;
  }
}

class ReadInputTest : public test_support::GameTest {
 protected:
  void SetUp() override {
    s.keyMap = state::KeyMap{};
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
    // Only the first key counts. The "8" behind it would give UR if it were taken instead, or if
    // it were still waiting at the next pass of the loop.
    type({key, "8", "x"});
    EXPECT_EQ(readPlayerInput(game), InputResult::Move);
    EXPECT_STREQ(state::moveCode(s.moveDir), move);
    EXPECT_TRUE(machine.keyboard().empty());
    EXPECT_EQ(game.turn.key, key);
  }
}

TEST_F(ReadInputTest, NothingGivesNoMove) {
  // InputResult::Move says only that the turn goes on, not that there is a direction; moveDir has
  // to be looked at as well, and is NM here.
  EXPECT_EQ(readPlayerInput(game), InputResult::Move);
  EXPECT_STREQ(state::moveCode(s.moveDir), "NM");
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
  EXPECT_STREQ(state::moveCode(s.moveDir), "NM");
  type({"R"});
  EXPECT_EQ(readPlayerInput(game), InputResult::NextRound);
}

// The move keys are looked up before the test keys, so a player's own key map wins even in test
// mode.
TEST_F(ReadInputTest, AMoveKeyEqualToATestKeyIsAMove) {
  s.testMode = true;
  s.keyMap.keyUpLeft = "r";
  type({"r"});
  EXPECT_EQ(readPlayerInput(game), InputResult::Move);
  EXPECT_STREQ(state::moveCode(s.moveDir), "UL");
}

// Around the centre of 50, 50, joystick A at (60, 40) means UR and joystick B at (40, 60) means
// LL, so the move alone shows which one was read. The later reads have no key typed: the first one
// used up the "x".
TEST_F(ReadInputTest, TheHeldButtonDecidesWhenTheKeyIsNoMove) {
  s.joystickEnabled = true;
  machine.joysticks().setStick(0, 60, 40);
  machine.joysticks().setStick(1, 40, 60);
  machine.joysticks().setButton(1, true);
  type({"x"});
  readPlayerInput(game);
  EXPECT_STREQ(state::moveCode(s.moveDir), "LL");  // joystick B
  machine.joysticks().setButton(0, true);
  readPlayerInput(game);
  EXPECT_STREQ(state::moveCode(s.moveDir), "UR");  // both held: A decides
  s.joystickEnabled = false;
  readPlayerInput(game);
  EXPECT_STREQ(state::moveCode(s.moveDir), "NM");
}

// The key that ends the demonstration is used up by doing so and gives no move in that turn.
TEST_F(ReadInputTest, AnyKeyEndsTheDemonstration) {
  s.demoMode = true;
  type({"z"});
  readPlayerInput(game);
  EXPECT_FALSE(s.demoMode);
  EXPECT_STREQ(state::moveCode(s.moveDir), "NM");
}

// Scripted draws for the computer player: the values in order, then 0 (which the last test
// accepts, so that a broken rule cannot make the choice go on for ever); counts use.
struct ScriptedDraws {
  explicit ScriptedDraws(const std::vector<float>& v) : values(v.begin(), v.end()) {}
  std::deque<float> values;
  std::size_t used = 0;
  std::function<float()> draw() {
    // The function holds a pointer to this object, so copies of it share one queue and one count,
    // and the object has to outlive them all.
    return [this] {
      ++used;
      if (values.empty()) return 0.0f;
      const float r = values.front();
      values.pop_front();
      return r;
    };
  }
};

// Five draws that refuse any candidate that test 3 does not take: test 4 fails with no repeat
// of the last move, test 5 fails with 0.5.
const std::vector<float> kRefused = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f};

std::vector<float> concat(std::initializer_list<std::vector<float>> parts) {
  std::vector<float> all;
  for (const auto& p : parts)
    all.insert(all.end(), p.begin(), p.end());
  return all;
}

struct ChoiceCase {
  const char* what;
  int zumoTile;
  int snakeTile;
  int fruitTile;
  std::vector<int> finished;  // tiles whose top is 3
  const char* lastAutoDir;
  std::vector<float> draws;
  const char* move;
  // Summed over all the candidates tried. A finished tile 9 uses five draws before it is refused
  // and a fresh tile 8 is taken on its third, which makes 8.
  std::size_t drawsUsed;
};

// ZUMO on tile 5 unless said otherwise: down-right 9, down-left 8, up-right 3, up-left 2.
TEST(ChooseAutoMove, EachWayACandidateIsTakenOrRefused) {
  // With ZUMO's own tile and its four neighbours finished, a refused candidate costs five draws
  // and a full sweep 25. Repeating UL in the second sweep therefore takes 25, then 15 for the
  // three candidates before it, then 4: 44.
  const std::vector<int> allAround = {9, 8, 3, 2, 5};
  const ChoiceCase cases[] = {
      {"down-right first, to a fresh tile", 5, 0, 0, {}, "", {0.5f, 0.5f, 0.5f}, "LR", 3},
      {"the SNAKE's tile refused, down-left next",
       5,
       9,
       0,
       {},
       "",
       {0.5f, 0.5f, 0.5f, 0.5f},
       "LL",
       4},
      {"the FRUIT's tile refused", 5, 0, 9, {}, "", {0.94f, 0.5f, 0.5f, 0.5f}, "LL", 4},
      {"the SNAKE's tile taken one time in twenty", 5, 9, 0, {}, "", {0.95f, 0.5f, 0.5f}, "LR", 3},
      {"off the board refused by the first test (tile 0 is the absent SNAKE's)",
       25,
       0,
       0,
       {},
       "",
       {0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
       "UR",
       5},
      {"off the board refused by the second test",
       25,
       0,
       0,
       {},
       "",
       {0.95f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
       "UR",
       6},
      {"off the board taken by the last test",
       25,
       0,
       0,
       {},
       "",
       {0.95f, 0.95f, 0.5f, 0.5f, 0.01f},
       "LR",
       5},
      {"a finished tile refused",
       5,
       0,
       0,
       {9},
       "",
       concat({kRefused, {0.5f, 0.5f, 0.5f}}),
       "LL",
       8},
      {"a fresh tile refused by a high third draw",
       5,
       0,
       0,
       {},
       "",
       concat({{0.5f, 0.5f, 0.95f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}}),
       "LL",
       8},
      {"a finished tile taken by the last test",
       5,
       0,
       0,
       {9},
       "",
       {0.5f, 0.5f, 0.5f, 0.5f, 0.04f},
       "LR",
       5},
      {"the last move not repeated in the first sweep", 5, 0, 0, allAround, "LR",
       concat({{0.5f, 0.5f, 0.5f, 0.7f, 0.5f},
               kRefused,
               kRefused,
               kRefused,
               {0.5f, 0.5f, 0.5f, 0.5f, 0.01f}}),
       "NM", 25},
      {"the last move repeated in the second sweep", 5, 0, 0, allAround, "UL",
       concat({kRefused,
               kRefused,
               kRefused,
               kRefused,
               kRefused,
               kRefused,
               kRefused,
               kRefused,
               {0.5f, 0.5f, 0.5f, 0.74f}}),
       "UL", 44},
      {"staying, once accepted, repeated in the second sweep", 5, 0, 0, allAround, "NM",
       concat({kRefused,
               kRefused,
               kRefused,
               kRefused,
               kRefused,
               kRefused,
               kRefused,
               kRefused,
               kRefused,
               {0.5f, 0.5f, 0.5f, 0.5f}}),
       "NM", 49},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.what);
    machine::Machine machine;
    harness::Harness harness{machine};
    state::Game game{machine, harness};
    state::GameState& s = game.state;
    // Tile 0 stands for off the board and has to look finished, or a third draw of 0.5 would take
    // it as a fresh tile.
    s.topColor[0] = 3;
    for (int t : c.finished)
      s.topColor[static_cast<std::size_t>(t)] = 3;
    s.zumoTile = c.zumoTile;
    s.snakeTile = c.snakeTile;
    s.fruitTile = c.fruitTile;
    game.lastAutoDir = test_support::moveOf(c.lastAutoDir);
    ScriptedDraws draws(c.draws);
    chooseAutoMove(game, draws.draw());
    EXPECT_STREQ(state::moveCode(s.moveDir), c.move);
    EXPECT_EQ(draws.used, c.drawsUsed);
    // The choice is written back as the last move, NM included, so that the next turn can repeat
    // it.
    EXPECT_STREQ(state::moveCode(game.lastAutoDir), c.move);
  }
}

TEST_F(ReadInputTest, TheComputerPlayerRemembersItsLastMove) {
  // Every tile around ZUMO is finished: only the last test, or a repeat of the last move after
  // a first sweep, can take a candidate.
  s.demoMode = true;
  s.topColor[0] = 3;
  // Tile 5 itself is left unfinished, which does not help: test 3 does not take ZUMO's own tile.
  for (int t : {2, 3, 8, 9})
    s.topColor[static_cast<std::size_t>(t)] = 3;
  // Staying is accepted by chance in the first sweep...
  ScriptedDraws first{
      concat({kRefused, kRefused, kRefused, kRefused, {0.5f, 0.5f, 0.5f, 0.5f, 0.01f}})};
  chooseAutoMove(game, first.draw());
  ASSERT_STREQ(state::moveCode(s.moveDir), "NM");
  EXPECT_STREQ(state::moveCode(game.lastAutoDir), "NM");
  // ...and remembered: in the next turn's second sweep the same draws repeat the stay and
  // refuse every move, which the first sweep's draws could not.
  ScriptedDraws second{concat({kRefused,
                               kRefused,
                               kRefused,
                               kRefused,
                               kRefused,
                               {0.7f, 0.5f, 0.5f, 0.7f, 0.5f},
                               kRefused,
                               kRefused,
                               kRefused,
                               {0.5f, 0.5f, 0.5f, 0.7f}})};
  // The first sweep uses 25 draws and the four moves of the second 20 more; staying is then taken
  // on its fourth draw, 49 in all. Down-right has the same fourth draw of 0.7 in that sweep and is
  // refused, because the last move was NM.
  chooseAutoMove(game, second.draw());
  EXPECT_STREQ(state::moveCode(s.moveDir), "NM");
  EXPECT_EQ(second.used, 49u);
  EXPECT_STREQ(state::moveCode(game.lastAutoDir), "NM");
  // Through the game's own input read, with its own generator, the choice is remembered too.
  readPlayerInput(game);
  EXPECT_TRUE(s.demoMode);
  // These draws are not scripted, so no particular move can be expected. NM would be a valid
  // choice; Unset would mean that none was made.
  EXPECT_NE(s.moveDir, state::Move::Unset);
  EXPECT_EQ(game.lastAutoDir, s.moveDir);
}

}  // namespace
}  // namespace piramelo::game::actors
