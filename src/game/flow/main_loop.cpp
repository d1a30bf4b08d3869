// SPDX-License-Identifier: MIT
#include "game/flow/main_loop.h"

#include "game/actors/board.h"
#include "game/actors/fruit.h"
#include "game/actors/player_input.h"
#include "game/actors/round_end.h"
#include "game/actors/snake.h"
#include "game/actors/zumo.h"
#include "game/flow/turn_trace.h"
#include "game/screens/bonus_screen.h"
#include "game/state/tables.h"

namespace piramelo::game::flow {

using state::Game;
using state::GameState;

namespace {

// Plays a life from an empty stage to its last turn. startLife prepares the board and actors, then
// repeats playTurn until a turn ends as something other than Completed, and turns that ending into
// the next Flow. playTurn works in a strict order: ZUMO moves first, the SNAKE next and the FRUIT
// last, with a collision test after each, so the first meeting found decides how the turn ends.
// The functions share everything through game.state.
constexpr int kMostLives = 8;

void showRoundAndLives(Game& game) {
  machine::Machine& m = game.machine;
  const GameState& s = game.state;
  m.locate(1, 25);
  m.printText("Round ", false);
  m.printNumber(s.roundNumber, false);
  // The reserve lives overlap down the left edge; their pixels mix by XOR.
  for (int k = 1; k <= s.lives - 1; ++k)
    m.stampSprite(5, 20 * k, s.zumoImage);
}

void placeActors(Game& game) {
  game.state.fruitTile = 0;
  actors::sendSnakeToWait(game);
  actors::putZumoOnApex(game);
}

void beginTurn(Game& game) {
  game.machine.forgetRandomDraws();
  game.turn.number += 1;
  game.state.turnCount += 1;
  game.harness.reach(port::Point::Turn);
}

// A lost life, or the SNAKE's fall, ends at the bonus and pause screen; the next life follows.
Flow afterLifeEnds(Game& game, TurnEnd end) {
  screens::showBonusScreen(game);
  // This has to happen before startLife tests for zero lives, or a SNAKE knocked off during the
  // last life would end the game.
  if (end == TurnEnd::SnakeOff) actors::giveSnakeLifeBack(game);
  return Flow::StartLife;
}

}  // namespace

Flow startLife(Game& game) {
  machine::Machine& m = game.machine;
  GameState& s = game.state;
  s.pendingBonus = 0;
  // lives counts the lives not yet begun, because each one is spent as it starts. A count of 0
  // here therefore means the life just played was the last.
  if (s.lives == 0) return Flow::EndGame;
  actors::drawBoard(game);
  // Presses of either button made before this moment are forgotten.
  m.readTrigger(0);
  m.readTrigger(2);
  placeActors(game);
  s.landingPending = false;
  // The cap comes before the reserve row is drawn and the life is spent: 9 lives become 8, seven
  // figures are drawn from y 20 to 140, and 7 lives remain stored.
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
  const GameState& s = game.state;
  beginTurn(game);
  if (actors::readPlayerInput(game) == actors::InputResult::NextRound) return TurnEnd::Skip;
  // With NoMove the jump is skipped but the turn goes on, so a ZUMO who stands still is still
  // tested for collisions.
  if (s.moveDir != state::Move::NoMove && !actors::moveZumo(game)) return TurnEnd::Fall;
  if (s.zumoTile == s.fruitTile) {
    actors::killZumo(game);
    return TurnEnd::Hit;
  }
  if (s.snakeTile == s.zumoTile) {
    actors::killZumo(game);
    return TurnEnd::Caught;
  }
  // Reached only when ZUMO survived his landing; a tile shared with the SNAKE or the FRUIT ends
  // the turn before the rule is applied.
  actors::applyTileRule(game);
  game.machine.locate(1, 1);
  game.machine.printFormatted("##### points", {s.score}, false);
  // Tested before the others move, so finishing the last tile wins the round even if the SNAKE was
  // about to catch ZUMO.
  if (s.tilesDone == state::kTileCount) {
    actors::flashRoundComplete(game);
    return TurnEnd::Round;
  }
  if (actors::takeSnakeTurn(game) == actors::SnakeStep::KnockedOff) return TurnEnd::SnakeOff;
  if (s.snakeTile == s.zumoTile) {
    actors::killZumo(game);
    return TurnEnd::Caught;
  }
  actors::takeFruitTurn(game);
  if (s.zumoTile == s.fruitTile) {
    actors::killZumo(game);
    return TurnEnd::Hit;
  }
  // Tile 0 means off the board for both, so without the second test a waiting SNAKE and an absent
  // FRUIT would count as a meeting.
  if (s.snakeTile == s.fruitTile && s.fruitTile != 0) {
    actors::knockSnakeOff(game);
    return TurnEnd::SnakeOff;
  }
  state::delayUnits(game, s.turnDelay);
  return TurnEnd::Completed;
}

}  // namespace piramelo::game::flow
