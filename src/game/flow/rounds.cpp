// SPDX-License-Identifier: MIT
#include "game/flow/rounds.h"

#include <string>
#include <vector>

#include "game/actors/board.h"
#include "game/flow/turn_trace.h"
#include "game/screens/bonus_screen.h"
#include "game/state/tables.h"

namespace piramelo::game::flow {

using state::Game;
using state::GameState;

namespace {

// Starts games and rounds. newGame and nextRound set the round number, show the intro and hand
// over to startRound, which waits, clears the board and copies the round's level into the game
// state. The round number must be set before the intro, which chooses its title, demonstration
// tile and label by it. The intro also changes the lives, so it must run exactly once for each
// round.
constexpr float kFirstFruitThreshold = 0.95f;
constexpr float kFruitThresholdStep = 0.05f;
constexpr int kFirstLives = 3;
constexpr int kLivesPerRound = 2;

// The demonstration tile of an intro steps through the round's colour sequence.
std::vector<actors::TileFaces> introStages(int round) {
  // Each entry gives the top, left and right colours of one stage. In rounds 4 and 5, for example,
  // both sides turn 2 first, and then the top goes from 0 through 1 to 3.
  if (round == 1) return {{0, 0, 0}, {3, 0, 0}};
  if (round <= 3) return {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}};
  if (round <= 5) return {{0, 0, 0}, {0, 2, 2}, {1, 2, 2}, {3, 2, 2}};
  return {{0, 0, 0}, {0, 2, 2}, {0, 3, 3}, {1, 3, 3}, {3, 3, 3}};
}

const char* introLabel(int round) {
  if (round == 1) return "10 pts";
  if (round <= 3) return "20 pts";
  if (round <= 5) return "30 pts";
  return "40 pts";
}

void printIntroTitle(Game& game, int round) {
  machine::Machine& m = game.machine;
  m.locate(1, 15);
  if (round <= 5) {
    m.printText("Round " + std::to_string(round), true);
  } else {
    m.printText("Round ", false);
    m.printNumber(round, false);
  }
}

void traceGameStart(Game& game) {
  if (!game.harness.tracing()) return;
  port::TraceRecord f;
  f.add("demo", game.state.demoMode);
  game.harness.record("game", f);
}

}  // namespace

Flow newGame(Game& game) {
  GameState& s = game.state;
  game.gameStart = game.machine.now();
  traceGameStart(game);
  s.roundNumber = 1;
  showRoundIntro(game);
  s.score = 0;
  s.fruitThreshold = kFirstFruitThreshold;
  return Flow::StartRound;
}

Flow nextRound(Game& game) {
  GameState& s = game.state;
  // The bonus is multiplied by roundNumber, so it has to be paid before the number goes up.
  screens::showBonusScreen(game);
  s.roundNumber += 1;
  showRoundIntro(game);
  s.fruitThreshold -= kFruitThresholdStep;  // single precision, no lower bound
  return Flow::StartRound;
}

void showRoundIntro(Game& game) {
  machine::Machine& m = game.machine;
  GameState& s = game.state;
  const int round = s.roundNumber;
  m.clearScreen();
  printIntroTitle(game, round);
  // Round 1 discards whatever an earlier game left. Later rounds add to the reserve: a player with
  // 1 life left enters round 2 with 3.
  s.lives = round == 1 ? kFirstLives : s.lives + kLivesPerRound;
  const std::vector<actors::TileFaces> stages = introStages(round);
  for (std::size_t i = 0; i < stages.size(); ++i) {
    // The wait falls only between stages. The last stage gets none, since startRound's pause keeps
    // the intro on the screen.
    if (i > 0) state::delayUnits(game, 2000);
    // The pen returns to the same point each time, so every stage is drawn over the one before.
    m.drawPath("bm150,100");
    actors::drawTile(game, stages[i]);
  }
  m.locate(15, 30);
  m.printText(introLabel(round), true);
}

Flow startRound(Game& game) {
  GameState& s = game.state;
  // The pause before play, over the intro; it shows no bonus, since none is pending here.
  screens::showBonusScreen(game);
  // Tiles are numbered from 1, so entry 0 of the colour arrays is left alone. The colours and
  // tilesDone are cleared together here and not in startLife, which lets finished tiles survive a
  // lost life.
  for (int t = 1; t <= state::kTileCount; ++t) {
    s.topColor[t] = 0;
    s.leftColor[t] = 0;
    s.rightColor[t] = 0;
  }
  s.tilesDone = 0;
  s.landingPending = false;
  const state::LevelRow& level = state::levelRow(s.roundNumber);
  s.snakeMinTiles = level.snakeMinTiles;
  s.snakeMinTurns = level.snakeMinTurns;
  s.snakeMoveInterval = level.snakeMoveInterval;
  s.turnDelay = level.turnDelay;
  traceRound(game);
  return Flow::StartLife;
}

}  // namespace piramelo::game::flow
