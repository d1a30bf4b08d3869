// SPDX-License-Identifier: MIT
#include "game/actors/snake.h"

#include "game/actors/hop.h"
#include "game/state/tables.h"

namespace piramelo::game::actors {

namespace {

constexpr float kErrorChance = 0.9f;  // a drawn value of at least this flips a side
constexpr int kSnakeFallBonus = 50;
constexpr int kSnakeEntryTile = 13;
constexpr float kSnakeEntryChance = 0.86f;  // the SNAKE enters when a draw is above this
constexpr int kWaitingSnakeX = 135;         // the SNAKE waits below the pyramid
constexpr int kWaitingSnakeY = 140;

void enterSnake(state::Game& game) {
  machine::Machine& m = game.machine;
  state::GameState& s = game.state;
  s.snakeTile = kSnakeEntryTile;
  s.snakeX = state::standX(kSnakeEntryTile);
  s.snakeY = state::standY(kSnakeEntryTile);
  m.stampSprite(kWaitingSnakeX, kWaitingSnakeY, s.snakeImage);
  m.stampSprite(s.snakeX, s.snakeY, s.snakeImage);
  s.snakeLastMoveTurn = s.turnCount;
}

}  // namespace

void sendSnakeToWait(state::Game& game) {
  state::GameState& s = game.state;
  s.snakeTile = 0;
  game.machine.stampSprite(kWaitingSnakeX, kWaitingSnakeY, s.snakeImage);
}

SnakeStep takeSnakeTurn(state::Game& game) {
  state::GameState& s = game.state;
  if (s.snakeTile == 0 && (s.tilesDone < s.snakeMinTiles || s.turnCount < s.snakeMinTurns)) {
    return SnakeStep::Stayed;
  }
  // This draw is made whenever the test is reached, also while the SNAKE is on the board.
  const float r = game.machine.random();
  if (s.snakeTile == 0) {
    if (r > kSnakeEntryChance) enterSnake(game);
    return SnakeStep::Stayed;
  }
  if (s.turnCount - s.snakeLastMoveTurn < s.snakeMoveInterval) return SnakeStep::Stayed;
  if (!moveSnake(game, chooseSnakeDirection(game))) return SnakeStep::KnockedOff;
  s.snakeLastMoveTurn = s.turnCount;
  if (s.snakeTile == s.fruitTile && s.fruitTile != 0) {
    knockSnakeOff(game);
    return SnakeStep::KnockedOff;
  }
  return SnakeStep::Stayed;
}

state::Move snakeDirection(const state::GameState& s, float verticalDraw, float horizontalDraw) {
  // Towards ZUMO: down only when he stands on a lower row, right only when he is to the right.
  bool down = s.snakeY < s.zumoY;
  bool right = s.snakeX < s.zumoX;
  if (verticalDraw >= kErrorChance) down = !down;
  if (horizontalDraw >= kErrorChance) right = !right;
  // From round 3 on the SNAKE never leaves the bottom row downwards.
  if (s.roundNumber > 2 && s.snakeTile > 21) down = false;
  return state::diagonal(down, right);
}

state::Move chooseSnakeDirection(state::Game& game) {
  const float verticalDraw = game.machine.random();
  const float horizontalDraw = game.machine.random();
  return snakeDirection(game.state, verticalDraw, horizontalDraw);
}

bool moveSnake(state::Game& game, state::Move direction) {
  state::GameState& s = game.state;
  const int target = state::neighbour(s.snakeTile, direction);
  if (target == 0) {
    knockSnakeOff(game);
    return false;
  }
  const state::MoveStep step = state::moveStep(direction);
  hopSnake(game, s.snakeX + step.dx, s.snakeY + step.dy);
  s.snakeTile = target;
  return true;
}

void hopSnake(state::Game& game, int x1, int y1) {
  state::GameState& s = game.state;
  playHop(game, s.snakeImage, {s.snakeX, s.snakeY}, {x1, y1}, kBounceSound);
  state::delayUnits(game, 10);
  s.snakeX = x1;
  s.snakeY = y1;
}

void knockSnakeOff(state::Game& game) {
  machine::Machine& m = game.machine;
  state::GameState& s = game.state;
  for (int f = 600; f >= 200; f -= 10)
    m.playTone(f, 1.0f);
  m.stampSprite(s.snakeX, s.snakeY, s.snakeImage);
  // Straight down the screen, whatever the direction that took it off the board.
  for (; s.snakeY <= 165; s.snakeY += 2) {
    m.stampSprite(s.snakeX, s.snakeY, s.snakeImage);
    state::delayUnits(game, 10);
    m.stampSprite(s.snakeX, s.snakeY, s.snakeImage);
  }
  s.pendingBonus += kSnakeFallBonus;
}

void giveSnakeLifeBack(state::Game& game) {
  game.state.lives += 1;
}

}  // namespace piramelo::game::actors
