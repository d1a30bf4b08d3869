#include "core/turn_trace.h"

#include "core/tables.h"

namespace core {

namespace {

// Where an image stands, as its top-left corner; null for an actor not on the board.
platform::TraceFields standing(bool onBoard, int x, int y) {
  return onBoard ? platform::TraceFields::array({x, y}) : platform::TraceFields();
}

}  // namespace

const char* turnEndName(TurnEnd end) {
  switch (end) {
    case TurnEnd::On:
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
  platform::Machine& m = game.machine;
  if (!m.tracing()) return;
  const GameState& s = game.state;
  platform::TraceFields f;
  f["n"] = game.turn.number;
  f["t"] = s.turnCount;
  f["round"] = s.roundNumber;
  f["key"] = game.turn.key;
  f["move"] = s.moveDir;
  f["zumo"] = s.zumoTile;
  f["snake"] = s.snakeTile;
  f["fruit"] = s.fruitTile;
  f["score"] = s.score;
  f["lives"] = s.lives;
  f["tiles"] = s.tilesDone;
  f["bonus"] = s.pendingBonus;
  f["demo"] = s.demoMode;
  f["end"] = turnEndName(end);
  platform::TraceFields draws = platform::TraceFields::array();
  for (float r : m.takeRandomDraws())
    draws.push_back(platform::traceRandom(r));
  f["rnd"] = draws;
  platform::TraceFields& xy = f["xy"];
  xy["zumo"] = standing(true, s.zumoX, s.zumoY);
  xy["snake"] = standing(s.snakeTile != 0, s.snakeX, s.snakeY);
  xy["fruit"] = standing(s.fruitTile != 0, s.fruitX, s.fruitY);
  m.trace("turn", f);
}

void traceLife(Game& game) {
  if (!game.machine.tracing()) return;
  const GameState& s = game.state;
  platform::TraceFields f;
  f["round"] = s.roundNumber;
  f["lives"] = s.lives;
  f["score"] = s.score;
  f["tiles"] = s.tilesDone;
  game.machine.trace("life", f);
}

void traceRound(Game& game) {
  if (!game.machine.tracing()) return;
  const GameState& s = game.state;
  platform::TraceFields f;
  f["round"] = s.roundNumber;
  f["lives"] = s.lives;
  f["score"] = s.score;
  f["threshold"] = platform::traceRandom(s.fruitThreshold);
  f["level"] = {s.snakeMinTiles, s.snakeMinTurns, s.snakeMoveInterval, s.turnDelay};
  game.machine.trace("round", f);
}

}  // namespace core
