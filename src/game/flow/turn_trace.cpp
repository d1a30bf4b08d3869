// SPDX-License-Identifier: MIT
#include "game/flow/turn_trace.h"

#include <utility>

#include "game/state/tables.h"

namespace piramelo::game::flow {

using state::Game;
using state::GameState;

namespace {

// Where an image stands, as its top-left corner; null for an actor not on the board.
void addStanding(port::TraceRecord& xy, const char* actor, bool onBoard, int x, int y) {
  if (onBoard) {
    xy.add(actor, std::vector<long long>{x, y});
  } else {
    xy.addNull(actor);
  }
}

}  // namespace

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

void traceTurn(Game& game, TurnEnd end) {
  machine::Machine& m = game.machine;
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
  f.add("rnd", m.takeRandomDraws());
  port::TraceRecord xy;
  addStanding(xy, "zumo", true, s.zumoX, s.zumoY);
  addStanding(xy, "snake", s.snakeTile != 0, s.snakeX, s.snakeY);
  addStanding(xy, "fruit", s.fruitTile != 0, s.fruitX, s.fruitY);
  f.add("xy", std::move(xy));
  game.harness.record("turn", f);
}

namespace {

// The fields a life's and a round's records open with.
port::TraceRecord standingOfTheGame(const GameState& s) {
  port::TraceRecord f;
  f.add("round", s.roundNumber);
  f.add("lives", s.lives);
  f.add("score", s.score);
  return f;
}

}  // namespace

void traceLife(Game& game) {
  if (!game.harness.tracing()) return;
  const GameState& s = game.state;
  port::TraceRecord f = standingOfTheGame(s);
  f.add("tiles", s.tilesDone);
  game.harness.record("life", f);
}

void traceRound(Game& game) {
  if (!game.harness.tracing()) return;
  const GameState& s = game.state;
  port::TraceRecord f = standingOfTheGame(s);
  f.add("threshold", s.fruitThreshold);
  f.add("level",
        std::vector<long long>{s.snakeMinTiles, s.snakeMinTurns, s.snakeMoveInterval, s.turnDelay});
  game.harness.record("round", f);
}

}  // namespace piramelo::game::flow
