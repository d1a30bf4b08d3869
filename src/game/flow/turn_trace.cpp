// SPDX-License-Identifier: MIT
#include "game/flow/turn_trace.h"

#include "game/state/tables.h"

namespace piramelo::game::flow {

using state::Game;
using state::GameState;

namespace {

// Where an image stands, as its top-left corner; null for an actor not on the board.
void addStanding(port::TraceRecord& xy, port::FieldName actor, bool onBoard, int x, int y) {
  if (onBoard) {
    xy.add(actor, {x, y});
  } else {
    xy.addNull(actor);
  }
}

}  // namespace

// The returned texts are written to the trace as they stand, so changing one changes the trace's
// format. The empty string after the switch is reached only by a value outside the enumeration.
const char* turnEndName(TurnEnd end) {
  switch (end) {
    case TurnEnd::Completed:
      return "on";
    case TurnEnd::Fall:
      return "fall";
    case TurnEnd::Hit:
      return "hit";
    case TurnEnd::Caught:
      return "caught";
    case TurnEnd::SnakeOff:
      return "snake-off";
    case TurnEnd::Round:
      return "round";
    case TurnEnd::Skip:
      return "skip";
  }
  return "";
}

// startLife calls this before the bonus screen, so score, lives and bonus are recorded as the turn
// left them, with the bonus still unpaid.
void traceTurn(Game& game, TurnEnd end) {
  machine::Machine& m = game.machine;
  // Leaving here also skips the clearing of the draws at the end; beginTurn clears them anyway
  // before the next turn.
  if (!game.harness.tracing()) return;
  const GameState& s = game.state;
  port::TraceRecord f;
  f.add("n", game.turn.number);
  f.add("t", s.turnCount);
  f.add("round", s.roundNumber);
  f.add("key", game.turn.key);
  f.add("move", state::moveCode(s.moveDir));
  f.add("zumo", s.zumoTile);
  f.add("snake", s.snakeTile);
  f.add("fruit", s.fruitTile);
  f.add("score", s.score);
  f.add("lives", s.lives);
  f.add("tiles", s.tilesDone);
  f.add("bonus", s.pendingBonus);
  f.add("demo", s.demoMode);
  f.add("end", turnEndName(end));
  // These are the draws made since beginTurn cleared the list, so nothing within a turn may clear
  // it earlier.
  f.addDraws("rnd", m.randomSteps());
  f.beginObject("xy");
  // ZUMO always has a position. After a fall it lies below the board, with y past 160, while the
  // tile recorded above is still the one he jumped from.
  addStanding(f, "zumo", true, s.zumoX, s.zumoY);
  addStanding(f, "snake", s.snakeTile != 0, s.snakeX, s.snakeY);
  addStanding(f, "fruit", s.fruitTile != 0, s.fruitX, s.fruitY);
  f.endObject();
  game.harness.record("turn", f);
  m.forgetRandomDraws();
}

namespace {

// The fields a life's and a round's records open with.
void addStandingOfTheGame(port::TraceRecord& f, const GameState& s) {
  f.add("round", s.roundNumber);
  f.add("lives", s.lives);
  f.add("score", s.score);
}

}  // namespace

// The life now starting is already taken off: in a new game the round record says 3 lives and the
// first life record says 2.
void traceLife(Game& game) {
  if (!game.harness.tracing()) return;
  const GameState& s = game.state;
  port::TraceRecord f;
  addStandingOfTheGame(f, s);
  f.add("tiles", s.tilesDone);
  game.harness.record("life", f);
}

void traceRound(Game& game) {
  if (!game.harness.tracing()) return;
  const GameState& s = game.state;
  port::TraceRecord f;
  addStandingOfTheGame(f, s);
  f.add("threshold", s.fruitThreshold);
  // The four numbers carry no names of their own, so their order is part of the record's format.
  f.add("level", {s.snakeMinTiles, s.snakeMinTurns, s.snakeMoveInterval, s.turnDelay});
  game.harness.record("round", f);
}

}  // namespace piramelo::game::flow
