/*
 * Turns the current game state into trace records called turn, life and round, each built as named
 * fields and passed to the machine in one call. The three trace functions return before building
 * anything when the machine is not tracing. The turn record is the fullest: it also carries how
 * the turn ended, the random draws and where the three actors stand.
 */
#include "core/turn_trace.h"

#include "core/tables.h"

namespace core {

namespace {

// Where an image stands, as its top-left corner; null for an actor not on the board.
void addStanding(platform::TraceFields& xy, const char* actor, bool onBoard, int x, int y) {
  if (onBoard) {
    xy.add(actor, {x, y});
  } else {
    xy.addNull(actor);
  }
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
  // Reached only by a value outside the enumerators; with no default case, a compiler can warn
  // when a new one has no name here.
  return "";
}

void traceTurn(Game& game, TurnEnd end) {
  platform::Machine& m = game.machine;
  if (!m.tracing()) return;
  const GameState& s = game.state;
  platform::TraceFields f;
  f.add("n", game.turn.number);
  f.add("t", s.turnCount);
  f.add("round", s.roundNumber);
  f.add("key", game.turn.key);
  f.add("move", s.moveDir);
  f.add("zumo", s.zumoTile);
  f.add("snake", s.snakeTile);
  f.add("fruit", s.fruitTile);
  f.add("score", s.score);
  f.add("lives", s.lives);
  f.add("tiles", s.tilesDone);
  f.add("bonus", s.pendingBonus);
  f.add("demo", s.demoMode);
  f.add("end", turnEndName(end));
  f.addRandoms("rnd", m.takeRandomDraws());
  platform::TraceFields xy;
  addStanding(xy, "zumo", true, s.zumoX, s.zumoY);
  // Tile 0 means off the board. The stored coordinates can outlast the actor, as they do when the
  // FRUIT vanishes, so null is written instead of a stale position.
  addStanding(xy, "snake", s.snakeTile != 0, s.snakeX, s.snakeY);
  addStanding(xy, "fruit", s.fruitTile != 0, s.fruitX, s.fruitY);
  f.add("xy", xy);
  m.trace("turn", f);
}

void traceLife(Game& game) {
  if (!game.machine.tracing()) return;
  const GameState& s = game.state;
  platform::TraceFields f;
  f.add("round", s.roundNumber);
  f.add("lives", s.lives);
  f.add("score", s.score);
  f.add("tiles", s.tilesDone);
  game.machine.trace("life", f);
}

void traceRound(Game& game) {
  if (!game.machine.tracing()) return;
  const GameState& s = game.state;
  platform::TraceFields f;
  f.add("round", s.roundNumber);
  f.add("lives", s.lives);
  f.add("score", s.score);
  f.addRandom("threshold", s.fruitThreshold);
  f.add("level", {s.snakeMinTiles, s.snakeMinTurns, s.snakeMoveInterval, s.turnDelay});
  game.machine.trace("round", f);
}

}  // namespace core
