// SPDX-License-Identifier: MIT
// Where the three actors are shown: every hop of ZUMO, the SNAKE and the FRUIT from every tile
// in every direction, frame by frame; the SNAKE's drop when it is knocked off; the FRUIT's
// arrival and its end below the bottom row. The actors wear a one-pixel image here, so the lit
// pixel is exactly where the image is stamped.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "files/text_out.h"
#include "game/actors/fruit.h"
#include "game/actors/snake.h"
#include "game/actors/zumo.h"
#include "game/screens/bonus_screen.h"
#include "game/state/tables.h"
#include "harness/harness.h"
#include "harness/trace.h"
#include "support/game_fixture.h"

namespace piramelo::game::actors {
namespace {

struct Spot {
  int x = 0;
  int y = 0;
  friend bool operator==(const Spot&, const Spot&) = default;
};

std::ostream& operator<<(std::ostream& out, const Spot& s) {
  return out << "(" << s.x << ", " << s.y << ")";
}

// After every advance of the clock, notes where the one lit pixel is, if exactly one is lit and
// it has moved; screens with more on them (the bonus screen's text) are passed over.
class StampWatcher : public machine::Host {
 public:
  std::vector<Spot> shown;
  void advanced(machine::Machine& m) override {
    const auto& pixels = m.screen().pixels();
    int lit = 0;
    std::size_t at = 0;
    for (std::size_t i = 0; i < pixels.size() && lit < 2; ++i) {
      if (pixels[i] != 0) {
        ++lit;
        at = i;
      }
    }
    if (lit != 1) return;
    const Spot spot{static_cast<int>(at) % machine::kScreenWidth,
                    static_cast<int>(at) / machine::kScreenWidth};
    if (shown.empty() || !(shown.back() == spot)) shown.push_back(spot);
  }
};

machine::MachineConfig limited() {
  machine::MachineConfig config;
  config.maxTime = 600'000'000;  // a wait that never ended fails instead of hanging
  return config;
}

class PositionsTest : public ::testing::Test {
 protected:
  StampWatcher watcher;
  machine::Machine machine{limited()};
  harness::Harness harness{machine, &watcher};
  state::Game game{machine, harness};
  state::GameState& s = game.state;
  files::TextCollector traceText;
  harness::Trace trace{&traceText};

  void SetUp() override {
    std::string script;
    for (int n = 1; n <= 10; ++n)
      script += "on pause " + std::to_string(n) + " key space\n";
    harness.setScript(test_support::scriptOf(script));
    harness.setTrace(&trace);  // so that the draws can be counted
    machine.drawLine(135, 140, 135, 140, 3);
    const machine::SpriteImage dot = machine.captureSprite(135, 140, 165, 171);
    s.zumoImage = s.snakeImage = s.fruitImage = dot;
    s.roundNumber = 1;
    restart();
  }
  void restart() {
    machine.clearScreen();
    watcher.shown.clear();
    machine.takeRandomDraws();
  }
  static Spot standing(int tile) { return {state::standX(tile), state::standY(tile)}; }
};

// The hop's frames from its start, then its landing, as the rules give them: up 11, 21, 18 and
// 14 pixels, or down by -4, -7, +3 and +14, each 4, 8, 12 and 15 pixels across.
std::vector<Spot> hopPath(Spot from, const std::string& move) {
  const int side = move[1] == 'R' ? 1 : -1;
  const std::array<int, 4> across = {4, 8, 12, 15};
  const std::array<int, 4> up = {-11, -21, -18, -14};
  const std::array<int, 4> down = {-4, -7, 3, 14};
  std::vector<Spot> path = {from};
  for (std::size_t i = 0; i < 4; ++i)
    path.push_back({from.x + side * across[i], from.y + (move[0] == 'U' ? up[i] : down[i])});
  return path;
}

const std::array<const char*, 4> kMoves = {"UR", "UL", "LL", "LR"};

TEST_F(PositionsTest, ZumoHopsFromEveryTileInEveryDirection) {
  for (int tile = 1; tile <= state::kTileCount; ++tile) {
    for (const char* move : kMoves) {
      const int target = state::neighbour(tile, test_support::moveOf(move));
      if (target == 0) continue;
      SCOPED_TRACE(std::to_string(tile) + " " + move);
      restart();
      s.zumoTile = tile;
      s.zumoX = standing(tile).x;
      s.zumoY = standing(tile).y;
      machine.stampSprite(s.zumoX, s.zumoY, s.zumoImage);
      s.moveDir = test_support::moveOf(move);
      ASSERT_TRUE(moveZumo(game));
      EXPECT_EQ(watcher.shown, hopPath(standing(tile), move));
      EXPECT_EQ(s.zumoTile, target);
      EXPECT_EQ((Spot{s.zumoX, s.zumoY}), standing(target));
    }
  }
}

// The SNAKE waits below the pyramid, at (135, 140), and enters on tile 13, lifting the waiting
// image; it does not move in the turn it enters.
TEST_F(PositionsTest, TheSnakeWaitsBelowThePyramidAndEntersOnTileThirteen) {
  sendSnakeToWait(game);
  EXPECT_EQ(s.snakeTile, 0);
  EXPECT_NE(machine.screen().pixel(135, 140), 0);
  s.snakeMinTiles = 0;
  s.snakeMinTurns = 0;
  s.snakeMoveInterval = 4;
  s.turnCount = 7;
  // The entry chance is 0.14 a turn: within 200 turns it comes all but surely.
  for (int turn = 0; turn < 200 && s.snakeTile == 0; ++turn)
    ASSERT_EQ(takeSnakeTurn(game), SnakeStep::Stayed);
  ASSERT_EQ(s.snakeTile, 13);
  EXPECT_EQ((Spot{s.snakeX, s.snakeY}), standing(13));
  EXPECT_EQ(machine.screen().pixel(135, 140), 0);
  EXPECT_NE(machine.screen().pixel(s.snakeX, s.snakeY), 0);
  EXPECT_EQ(s.snakeLastMoveTurn, 7);
  EXPECT_EQ(takeSnakeTurn(game), SnakeStep::Stayed);
  EXPECT_EQ(s.snakeTile, 13);  // its interval has not passed
}

TEST_F(PositionsTest, TheSnakeHopsFromEveryTileInEveryDirection) {
  for (int tile = 1; tile <= state::kTileCount; ++tile) {
    for (const char* move : kMoves) {
      const int target = state::neighbour(tile, test_support::moveOf(move));
      if (target == 0) continue;
      SCOPED_TRACE(std::to_string(tile) + " " + move);
      restart();
      s.snakeTile = tile;
      s.snakeX = standing(tile).x;
      s.snakeY = standing(tile).y;
      machine.stampSprite(s.snakeX, s.snakeY, s.snakeImage);
      ASSERT_TRUE(moveSnake(game, test_support::moveOf(move)));
      EXPECT_EQ(watcher.shown, hopPath(standing(tile), move));
      EXPECT_EQ(s.snakeTile, target);
      EXPECT_EQ((Spot{s.snakeX, s.snakeY}), standing(target));
      EXPECT_TRUE(machine.takeRandomDraws().empty());
    }
  }
}

// The FRUIT's side is drawn: a value above one half sends it down to the left.
TEST_F(PositionsTest, TheFruitHopsFromEveryTileDownBothWays) {
  for (int tile = 1; tile <= 21; ++tile) {
    std::set<std::string> sides;
    for (int attempt = 0; attempt < 40 && sides.size() < 2; ++attempt) {
      SCOPED_TRACE(tile);
      restart();
      s.fruitTile = tile;
      s.fruitX = standing(tile).x;
      s.fruitY = standing(tile).y;
      machine.stampSprite(s.fruitX, s.fruitY, s.fruitImage);
      moveFruit(game);
      const std::vector<float> draws = machine.takeRandomDraws();
      ASSERT_EQ(draws.size(), 1u);
      const std::string move = draws[0] > 0.5f ? "LL" : "LR";
      sides.insert(move);
      const int target = state::neighbour(tile, test_support::moveOf(move));
      EXPECT_EQ(watcher.shown, hopPath(standing(tile), move)) << move;
      EXPECT_EQ(s.fruitTile, target);
      EXPECT_EQ((Spot{s.fruitX, s.fruitY}), standing(target));
    }
    EXPECT_EQ(sides.size(), 2u) << "tile " << tile;
  }
}

TEST_F(PositionsTest, TheFruitVanishesBelowTheBottomRowInOneStamp) {
  for (int tile = 22; tile <= state::kTileCount; ++tile) {
    SCOPED_TRACE(tile);
    restart();
    s.fruitTile = tile;
    s.fruitX = standing(tile).x;
    s.fruitY = standing(tile).y;
    machine.stampSprite(s.fruitX, s.fruitY, s.fruitImage);
    const machine::Micros before = machine.now();
    moveFruit(game);
    EXPECT_EQ(s.fruitTile, 0);
    EXPECT_EQ(watcher.shown, std::vector<Spot>{standing(tile)});
    EXPECT_EQ(machine.takeRandomDraws().size(), 1u);
    // No hop, no wait: a draw and one stamp.
    EXPECT_LT(machine.now() - before, 20'000);
    const auto& pixels = machine.screen().pixels();
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](std::uint8_t p) { return p == 0; }));
  }
}

TEST_F(PositionsTest, ANewFruitStandsOnTheApexWithoutADraw) {
  spawnFruit(game);
  EXPECT_EQ(s.fruitTile, 1);
  EXPECT_EQ((Spot{s.fruitX, s.fruitY}), (Spot{135, 8}));
  EXPECT_EQ(watcher.shown, (std::vector<Spot>{Spot{135, 8}}));
  EXPECT_TRUE(machine.takeRandomDraws().empty());
}

// The SNAKE knocked off drops straight down by 2 pixels a frame from where it stood, whatever
// the move that took it off, until it is below 165; the fall is worth 50 a round and gives the
// life back.
struct FallCase {
  const char* what;
  int tile;
  const char* move;  // "" for a FRUIT that fell on it
  int frames;
};

TEST_F(PositionsTest, TheKnockedOffSnakeDropsStraightDownFromItsTile) {
  const FallCase cases[] = {
      {"up and left from the apex", 1, "UL", 79},
      {"up and right from the apex", 1, "UR", 79},
      {"left from the left edge", 16, "UL", 44},
      {"down from the bottom row", 25, "LR", 37},
      {"under a FRUIT", 13, "", 51},
  };
  for (const FallCase& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    s.roundNumber = 2;
    s.score = 100;
    s.lives = 2;
    s.pendingBonus = 0;
    s.snakeTile = c.tile;
    const Spot start = standing(c.tile);
    s.snakeX = start.x;
    s.snakeY = start.y;
    machine.stampSprite(s.snakeX, s.snakeY, s.snakeImage);
    if (std::string(c.move).empty()) {
      knockSnakeOff(game);
    } else {
      ASSERT_FALSE(moveSnake(game, test_support::moveOf(c.move)));
    }
    // What the flow does after the fall: the pause screen, then the life given back.
    screens::showBonusScreen(game);
    giveSnakeLifeBack(game);
    std::vector<Spot> path;
    for (int k = 0; k < c.frames; ++k)
      path.push_back({start.x, start.y + 2 * k});
    EXPECT_EQ(watcher.shown, path);
    EXPECT_EQ(s.snakeY, start.y + 2 * c.frames);
    EXPECT_GT(s.snakeY, 165);
    EXPECT_EQ(s.score, 200);  // 50 x round 2
    EXPECT_EQ(s.pendingBonus, 0);
    EXPECT_EQ(s.lives, 3);
  }
}

}  // namespace
}  // namespace piramelo::game::actors
