#include "game/flow/main_loop.h"

#include "game/actors/board.h"
#include "game/actors/fruit.h"
#include "game/actors/player_input.h"
#include "game/actors/snake.h"
#include "game/actors/zumo.h"
#include "game/flow/turn_trace.h"
#include "game/screens/bonus_screen.h"
#include "game/state/tables.h"

namespace core {

namespace {

constexpr int kMostLives = 8;
constexpr int kSnakeEntryTile = 13;
constexpr float kSnakeEntryChance = 0.86f;  // the SNAKE enters when a draw is above this
constexpr int kWaitingSnakeX = 135;         // the SNAKE waits below the pyramid
constexpr int kWaitingSnakeY = 140;

void showRoundAndLives(Game& game) {
  platform::Machine& m = game.machine;
  const GameState& s = game.state;
  m.locate(1, 25);
  m.printText("Round ", false);
  m.printNumber(s.roundNumber, false);
  // The reserve lives overlap down the left edge; their pixels mix by XOR.
  for (int k = 1; k <= s.lives - 1; ++k)
    m.stampSprite(5, 20 * k, s.zumoImage);
}

void placeActors(Game& game) {
  platform::Machine& m = game.machine;
  GameState& s = game.state;
  s.zumoX = standX(1);
  s.zumoY = standY(1);
  s.zumoTile = 1;
  s.snakeTile = 0;
  s.fruitTile = 0;
  m.stampSprite(kWaitingSnakeX, kWaitingSnakeY, s.snakeImage);
  m.stampSprite(s.zumoX, s.zumoY, s.zumoImage);
}

void enterSnake(Game& game) {
  platform::Machine& m = game.machine;
  GameState& s = game.state;
  s.snakeTile = kSnakeEntryTile;
  s.snakeX = standX(kSnakeEntryTile);
  s.snakeY = standY(kSnakeEntryTile);
  m.stampSprite(kWaitingSnakeX, kWaitingSnakeY, s.snakeImage);
  m.stampSprite(s.snakeX, s.snakeY, s.snakeImage);
  s.snakeLastMoveTurn = s.turnCount;
}

// The SNAKE's part of a turn: it may enter, or move after its interval. Returns false when it
// left the board and the life is over.
bool snakeStep(Game& game) {
  GameState& s = game.state;
  if (s.snakeTile == 0 && (s.tilesDone < s.snakeMinTiles || s.turnCount < s.snakeMinTurns)) {
    return true;
  }
  // This draw is made whenever the test is reached, also while the SNAKE is on the board.
  const float r = game.machine.random();
  if (s.snakeTile == 0) {
    if (r > kSnakeEntryChance) enterSnake(game);
    return true;
  }
  if (s.turnCount - s.snakeLastMoveTurn < s.snakeMoveInterval) return true;
  if (!actors::moveSnake(game, actors::chooseSnakeDirection(game))) return false;
  s.snakeLastMoveTurn = s.turnCount;
  if (s.snakeTile == s.fruitTile && s.fruitTile != 0) {
    actors::knockSnakeOff(game);
    return false;
  }
  return true;
}

void fruitStep(Game& game) {
  GameState& s = game.state;
  if (s.fruitTile != 0) actors::moveFruit(game);
  // Drawn on every turn that gets here, whatever the other conditions.
  const float r = game.machine.random();
  if (s.fruitTile == 0 && r > s.fruitThreshold && s.zumoTile != 1) actors::spawnFruit(game);
}

TurnEnd kill(Game& game, bool byFruit) {
  actors::killZumo(game);
  return byFruit ? TurnEnd::Hit : TurnEnd::Caught;
}

// A lost life, or the SNAKE's fall, ends at the bonus and pause screen; the next life follows.
Flow afterLifeEnds(Game& game, TurnEnd end) {
  scoring::showBonusScreen(game);
  if (end == TurnEnd::SnakeOff) actors::giveSnakeLifeBack(game);
  return Flow::StartLife;
}

}  // namespace

Flow startLife(Game& game) {
  platform::Machine& m = game.machine;
  GameState& s = game.state;
  s.pendingBonus = 0;
  if (s.lives == 0) return Flow::EndGame;
  drawBoard(game);
  // Presses of either button made before this moment are forgotten.
  m.readTrigger(0);
  m.readTrigger(2);
  placeActors(game);
  s.landingPending = false;
  if (s.lives > kMostLives) s.lives = kMostLives;
  s.turnCount = 0;
  showRoundAndLives(game);
  s.lives -= 1;
  traceLife(game);
  while (true) {
    const TurnEnd end = playTurn(game);
    traceTurn(game, end);
    switch (end) {
      case TurnEnd::Completed:
        break;
      case TurnEnd::Fall:
      case TurnEnd::Hit:
      case TurnEnd::Caught:
      case TurnEnd::SnakeOff:
        return afterLifeEnds(game, end);
      case TurnEnd::Round:
      case TurnEnd::Skip:
        return Flow::NextRound;
    }
  }
}

TurnEnd playTurn(Game& game) {
  platform::Machine& m = game.machine;
  GameState& s = game.state;
  m.takeRandomDraws();
  game.turn.number += 1;
  s.turnCount += 1;
  game.harness.reach(platform::Point::Turn);
  if (actors::readPlayerInput(game) == actors::InputResult::NextRound) return TurnEnd::Skip;
  if (s.moveDir != Move::NoMove && !actors::moveZumo(game)) return TurnEnd::Fall;
  if (s.zumoTile == s.fruitTile) return kill(game, true);
  if (s.snakeTile == s.zumoTile) return kill(game, false);
  applyTileRule(game);
  m.locate(1, 1);
  m.printFormatted("##### points", {s.score}, false);
  if (s.tilesDone == kTileCount) {
    flashRoundComplete(game);
    return TurnEnd::Round;
  }
  if (!snakeStep(game)) return TurnEnd::SnakeOff;
  if (s.snakeTile == s.zumoTile) return kill(game, false);
  fruitStep(game);
  if (s.zumoTile == s.fruitTile) return kill(game, true);
  if (s.snakeTile == s.fruitTile && s.fruitTile != 0) {
    actors::knockSnakeOff(game);
    return TurnEnd::SnakeOff;
  }
  delayUnits(game, s.turnDelay);
  return TurnEnd::Completed;
}

void flashRoundComplete(Game& game) {
  platform::Machine& m = game.machine;
  GameState& s = game.state;
  m.setColors(9, 0);
  delayUnits(game, 500);
  m.setColors(0, 1);
  delayUnits(game, 500);
  m.setColors(5, 1);
  delayUnits(game, 500);
  m.setColors(s.backgroundColor, s.paletteNumber);
  s.pendingBonus += 25;
  if (s.fruitTile != 0) s.pendingBonus += 100;
  if (s.snakeTile == 0) s.pendingBonus += 100;
  if (s.snakeTile == 1) s.pendingBonus += 100;
  if (s.fruitTile == 1) s.pendingBonus += 100;
}

}  // namespace core
