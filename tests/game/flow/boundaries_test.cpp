// SPDX-License-Identifier: MIT
// Every threshold of the rules with a case just below it, one on it and one just above it: the
// bonus's extra life and its payment, the lives' cap, the score's cap, the end-of-round count,
// the FRUIT's threshold and its decline, the SNAKE's entry (its tiles, its turns and its draw)
// and the level rows, a name's length, the menu's polls before the demonstration and the
// demonstration's polls at a pause.
#include <gtest/gtest.h>
#include <functional>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "game/actors/round_end.h"
#include "game/flow/main_loop.h"
#include "game/flow/rounds.h"
#include "game/screens/bonus_screen.h"
#include "game/screens/main_menu.h"
#include "game/state/score.h"
#include "game/state/tables.h"
#include "machine/errors.h"
#include "machine/random.h"
#include "support/game_fixture.h"

namespace piramelo::game::flow {

using state::Game;
namespace {

using test_support::GameTest;

TEST(Boundaries, TheBonusGivesALifeFromAPendingBonusOf200) {
  struct Case {
    int round, pending, paid;
    bool extra;
  };
  const Case cases[] = {
      {1, 199, 199, false},
      {1, 200, 200, true},
      {1, 201, 201, true},
      {2, 199, 398, false},  // the test is on the pending bonus, not on what it pays
      // The payment is round times bonus, up to the score's cap of 32767 and no further.
      {127, 258, 32766, true},
      {151, 217, 32767, true},
      {128, 256, 32767, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pending);
    machine::Machine machine;
    harness::Harness harness(machine);
    harness.setScript(test_support::scriptOf("on pause key space\n"));
    Game game(machine, harness);
    game.state.roundNumber = c.round;
    game.state.pendingBonus = c.pending;
    game.state.lives = 2;
    screens::showBonusScreen(game);
    EXPECT_EQ(game.state.score, c.paid);
    EXPECT_EQ(game.state.lives, c.extra ? 3 : 2);
  }
}

// Each actor on the tile before the apex, on the apex and off the board: only the apex counts
// twice for the FRUIT, and the SNAKE counts both waiting and on the apex.
TEST(Boundaries, TheRoundEndCountTakesTheApexAndTheWaitingSnakeOnly) {
  const struct {
    int fruitTile, snakeTile, count;
  } cases[] = {{0, 0, 125}, {0, 1, 125}, {0, 2, 25},  {1, 0, 325}, {1, 1, 325},
               {1, 2, 225}, {2, 0, 225}, {2, 1, 225}, {2, 2, 125}};
  for (const auto& c : cases) {
    machine::Machine machine;
    harness::Harness harness(machine);
    Game game(machine, harness);
    game.state.fruitTile = c.fruitTile;
    game.state.snakeTile = c.snakeTile;
    actors::flashRoundComplete(game);
    EXPECT_EQ(game.state.pendingBonus, c.count)
        << "FRUIT on " << c.fruitTile << ", SNAKE on " << c.snakeTile;
  }
}

TEST(Boundaries, ALifeStartsWithAtMostEightLives) {
  const std::pair<int, int> cases[] = {{7, 6}, {8, 7}, {9, 7}};
  for (const auto& [before, reserve] : cases) {
    machine::Machine machine;
    harness::Harness harness(machine);
    harness.setScript(test_support::scriptOf("on turn 1 quit\n"));
    Game game(machine, harness);
    game.state.lives = before;
    game.state.roundNumber = 1;
    EXPECT_THROW(startLife(game), machine::ProgramExit);
    EXPECT_EQ(game.state.lives, reserve) << before << " lives";
  }
}

TEST(Boundaries, TheScoreStopsAt32767AndAtMinus32768) {
  const struct {
    int score;
    long long points;
    int sum;
  } cases[] = {{32766, 0, 32766},    {32766, 1, 32767},    {32766, 2, 32767},  {32767, 1, 32767},
               {-32767, -1, -32768}, {-32768, -1, -32768}, {-32768, 1, -32767}};
  for (const auto& c : cases)
    EXPECT_EQ(state::addPoints(c.score, c.points), c.sum) << c.score << " + " << c.points;
}

TEST(Boundaries, EachRoundTakesItsLevelRowUpToTheLast) {
  const struct {
    int round;
    state::LevelRow row;
  } cases[] = {{1, {5, 15, 10, 1000}}, {2, {2, 5, 7, 850}}, {5, {0, 0, 5, 400}},
               {6, {0, 0, 4, 250}},    {7, {0, 0, 4, 250}}, {40, {0, 0, 4, 250}}};
  for (const auto& c : cases) {
    const state::LevelRow& row = state::levelRow(c.round);
    EXPECT_EQ(row.snakeMinTiles, c.row.snakeMinTiles) << c.round;
    EXPECT_EQ(row.snakeMinTurns, c.row.snakeMinTurns) << c.round;
    EXPECT_EQ(row.snakeMoveInterval, c.row.snakeMoveInterval) << c.round;
    EXPECT_EQ(row.turnDelay, c.row.turnDelay) << c.round;
  }
}

// In single precision the threshold passes zero in round 20 (a little below it: every draw,
// 0 included, then brings a FRUIT) and goes on falling, with no floor.
TEST(Boundaries, TheFruitThresholdStartsAt95AndFallsFiveHundredthsARound) {
  machine::Machine machine;
  harness::Harness harness(machine);
  harness.setScript(test_support::scriptOf("on pause key space\n"));
  Game game(machine, harness);
  newGame(game);
  float expected = 0.95f;
  EXPECT_EQ(game.state.fruitThreshold, expected);
  for (int round = 2; round <= 22; ++round) {
    harness.setScript(test_support::scriptOf("on pause key space\non pause 2 key space\n"));
    nextRound(game);
    expected -= 0.05f;
    EXPECT_EQ(game.state.fruitThreshold, expected) << round;
    EXPECT_EQ(game.state.fruitThreshold < 0.0f, round >= 20) << round;
  }
  EXPECT_NEAR(game.state.fruitThreshold, -0.1f, 1e-6f);
}

// One player's turn without a move, the FRUIT and the SNAKE off the board; the draws it made.
class TurnDraws : public GameTest {
 protected:
  void SetUp() override {
    s.roundNumber = 1;
    s.zumoTile = 5;
    s.zumoX = state::standX(5);
    s.zumoY = state::standY(5);
    s.turnDelay = 0;
    s.snakeMinTiles = 3;
    s.snakeMinTurns = 4;
    s.fruitThreshold = 2.0f;  // no FRUIT unless a case asks for one
    machine.keepRandomDraws(true);
  }
  std::vector<float> playOneTurn() {
    playTurn(game);
    return taken();
  }
  // The machine's draws since the last look; a generator of the test's own follows them.
  std::vector<float> taken() {
    std::vector<float> draws = machine.takeRandomDraws();
    for (std::size_t i = 0; i < draws.size(); ++i)
      shadow_.next();
    return draws;
  }
  float nextDraw() const {
    machine::Random copy = shadow_;
    return copy.next();
  }
  // Moves the machine's generator on until its next value is `value`.
  void drawUpTo(float value) {
    taken();
    machine::Random copy = shadow_;
    long long before = 0;
    while (copy.next() != value)
      ++before;
    machine.keepRandomDraws(false);
    for (long long i = 0; i < before; ++i) {
      machine.random();
      shadow_.next();
    }
    machine.keepRandomDraws(true);
  }

 private:
  machine::Random shadow_;
};

TEST_F(TurnDraws, TheSnakesEntryIsDrawnOnceItsTilesAndTurnsAreDone) {
  const struct {
    int tiles, turns;
    bool drawn;
  } cases[] = {{2, 4, false}, {3, 3, false}, {3, 4, true}, {4, 5, true}};
  for (const auto& c : cases) {
    s.tilesDone = c.tiles;
    s.turnCount = c.turns - 1;  // the turn counts itself first
    s.snakeTile = 0;
    // One draw for the FRUIT on every turn; one more for the SNAKE's entry when it is due.
    EXPECT_EQ(playOneTurn().size(), c.drawn ? 2u : 1u) << c.tiles << " tiles, " << c.turns;
  }
}

TEST_F(TurnDraws, TheSnakeEntersOnADrawAbove86Hundredths) {
  const float chance = 0.86f;
  const struct {
    float draw;
    bool enters;
  } cases[] = {
      {std::nextafter(chance, 0.0f), false}, {chance, false}, {std::nextafter(chance, 1.0f), true}};
  for (const auto& c : cases) {
    s.snakeTile = 0;
    s.tilesDone = 3;
    s.turnCount = 3;
    drawUpTo(c.draw);
    const std::vector<float> draws = playOneTurn();
    ASSERT_FALSE(draws.empty());
    ASSERT_EQ(draws[0], c.draw);
    EXPECT_EQ(s.snakeTile, c.enters ? 13 : 0) << c.draw;
  }
}

TEST_F(TurnDraws, AFruitFallsOnADrawAboveTheThresholdButNotOntoZumo) {
  const struct {
    float above;  // how the threshold stands to the turn's draw
    int zumoTile;
    bool falls;
  } cases[] = {{-1, 5, true}, {0, 5, false}, {1, 5, false}, {-1, 1, false}};
  for (const auto& c : cases) {
    s.fruitTile = 0;
    s.snakeTile = 0;
    s.tilesDone = 0;  // no SNAKE: the FRUIT's is the turn's one draw
    s.zumoTile = c.zumoTile;
    s.zumoX = state::standX(c.zumoTile);
    s.zumoY = state::standY(c.zumoTile);
    taken();
    const float draw = nextDraw();
    s.fruitThreshold = c.above < 0   ? std::nextafter(draw, 0.0f)
                       : c.above > 0 ? std::nextafter(draw, 1.0f)
                                     : draw;
    const std::vector<float> draws = playOneTurn();
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0], draw);
    EXPECT_EQ(s.fruitTile != 0, c.falls) << c.above << " on tile " << c.zumoTile;
  }
}

TEST(Boundaries, ANameHoldsAtMost255Characters) {
  for (const std::size_t typed : {254u, 255u, 256u}) {
    machine::Machine machine;
    for (std::size_t i = 0; i < typed; ++i)
      machine.keyboard().push(i % 2 == 0 ? "a" : "\x87");  // a letter and a c-cedilla
    machine.keyboard().push("\r");
    EXPECT_EQ(machine.inputLine().size(), std::min<std::size_t>(typed, 255)) << typed;
  }
}

// Where the screen under test starts polling, on the virtual clock.
struct FirstPoint : machine::Host {
  machine::Micros at = -1;
  void advanced(machine::Machine&) override {}
  void reached(machine::Machine& m, std::string_view /*point*/) override {
    if (at < 0) at = m.now();
  }
};

// A script that types `key` in time for poll number `poll` of a screen whose first poll is at
// `start` (none when `start` is not known yet); each poll reads the keyboard and both buttons.
std::string keyAtPoll(const std::string& key, long poll, machine::Micros start) {
  if (start < 0) return "";
  const machine::Micros due = start + (poll - 1) * machine::kKeyAndButtonsPoll.cost();
  return "at " + std::to_string(due / 1000) + "." + std::to_string(1000 + due % 1000).substr(1) +
         " key " + key + "\n";
}

// `key` typed in time for poll number `poll` of `screen`, played from a demonstration or not:
// whether the player has the game at its end. The screen's first poll is kept in `screenStart`
// for the next call.
bool keyAtPollGivesThePlayerTheGame(const std::string& key, long poll, machine::Micros* screenStart,
                                    bool demo, const std::function<void(Game&)>& screen) {
  FirstPoint start;
  machine::Machine machine;
  harness::Harness harness(machine, &start);
  harness.setScript(test_support::scriptOf(keyAtPoll(key, poll, *screenStart)));
  Game game(machine, harness);
  game.state.demoMode = demo;
  screen(game);
  *screenStart = start.at;
  return !game.state.demoMode;
}

// Esc typed in time for the menu's poll number `poll`: a player's game while that poll is one of
// the 20000 before the demonstration.
bool escAtPollStartsAPlayersGame(long poll, machine::Micros* menuStart) {
  return keyAtPollGivesThePlayerTheGame("esc", poll, menuStart, false,
                                        [](Game& game) { screens::runMainMenu(game); });
}

TEST(Boundaries, TheMenuStartsTheDemonstrationAfter20000IdlePolls) {
  machine::Micros menuStart = -1;
  EXPECT_FALSE(escAtPollStartsAPlayersGame(0, &menuStart));  // no key: a demonstration
  ASSERT_GE(menuStart, 0);
  EXPECT_TRUE(escAtPollStartsAPlayersGame(19999, &menuStart));
  EXPECT_TRUE(escAtPollStartsAPlayersGame(20000, &menuStart));
  EXPECT_FALSE(escAtPollStartsAPlayersGame(20001, &menuStart));
}

// The space bar typed in time for poll number `poll` of a demonstration game's pause: whether
// the player takes the game over, which the pause allows for its first 15000 polls.
bool spaceAtPauseTakesTheDemonstration(long poll, machine::Micros* pauseStart) {
  return keyAtPollGivesThePlayerTheGame("space", poll, pauseStart, true, screens::showBonusScreen);
}

TEST(Boundaries, ADemonstrationsPauseGoesOnByItselfAfter15000Polls) {
  machine::Micros pauseStart = -1;
  EXPECT_FALSE(spaceAtPauseTakesTheDemonstration(0, &pauseStart));  // no key: it goes on
  ASSERT_GE(pauseStart, 0);
  EXPECT_TRUE(spaceAtPauseTakesTheDemonstration(14999, &pauseStart));
  EXPECT_TRUE(spaceAtPauseTakesTheDemonstration(15000, &pauseStart));
  EXPECT_FALSE(spaceAtPauseTakesTheDemonstration(15001, &pauseStart));
}

}  // namespace
}  // namespace piramelo::game::flow
