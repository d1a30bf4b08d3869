// SPDX-License-Identifier: MIT
#include "game/actors/board.h"

#include "game/state/score.h"
#include "game/state/tables.h"

namespace piramelo::game::actors {

using state::Game;
using state::GameState;
using state::tile;

namespace {

// The cube's outline from its top corner: round the outside, then the three inner edges. The
// pen ends where it started.
constexpr const char* kTileOutline =
    "c3;m-15,+7;m+0,+7;m+15,+7;m+15,-7;m+0,-7;m-15,-7;m-15,+7;m+15,+7;m+0,+7;m+0,-7;m+15,-7;"
    "m-15,-7";

constexpr int kOutlineColor = 3;
constexpr int kFinishedTop = 3;

TileFaces facesOf(const GameState& s, int t) {
  return {s.topColor[t], s.leftColor[t], s.rightColor[t]};
}

}  // namespace

std::optional<TileStep> tileRuleStep(int roundNumber, const TileFaces& faces) {
  TileFaces next = faces;
  if (roundNumber == 1) {
    if (faces.top == 0) return TileStep{{kFinishedTop, faces.left, faces.right}, 10, true};
    return std::nullopt;
  }
  // From round 4 the side faces change first: to 2, and from round 6 on then to 3.
  if (roundNumber >= 4 && faces.right == 0) {
    next.left = next.right = 2;
    return TileStep{next, 0, false};
  }
  if (roundNumber >= 6 && faces.right == 2) {
    next.left = next.right = 3;
    return TileStep{next, 0, false};
  }
  if (faces.top == 0) {
    next.top = 1;
    return TileStep{next, 0, false};
  }
  if (faces.top == 1) {
    next.top = kFinishedTop;
    const int points = roundNumber <= 3 ? 20 : (roundNumber <= 5 ? 30 : 40);
    return TileStep{next, points, true};
  }
  return std::nullopt;
}

void drawTile(Game& game) {
  machine::Machine& m = game.machine;
  const GameState& s = game.state;
  const machine::PenPoint corner = m.screen().pen();
  m.drawPath(kTileOutline);
  m.paintRegion(corner.x, corner.y + 2, s.drawTop, kOutlineColor);
  m.paintRegion(corner.x - 13, corner.y + 11, s.drawLeft, kOutlineColor);
  m.paintRegion(corner.x + 13, corner.y + 11, s.drawRight, kOutlineColor);
}

void drawTile(Game& game, const TileFaces& faces) {
  GameState& s = game.state;
  s.drawTop = faces.top;
  s.drawLeft = faces.left;
  s.drawRight = faces.right;
  drawTile(game);
}

void drawBoard(Game& game) {
  for (int t = 1; t <= state::kTileCount; ++t) {
    game.machine.movePen(tile(t).tileX, tile(t).tileY);
    drawTile(game, facesOf(game.state, t));
  }
}

void repaintZumoTile(Game& game) {
  machine::Machine& m = game.machine;
  GameState& s = game.state;
  const int t = s.zumoTile;
  // Lift every image off the tile (a second XOR stamp erases), draw, and put them back.
  m.stampSprite(s.zumoX, s.zumoY, s.zumoImage);
  if (s.snakeTile != 0) m.stampSprite(s.snakeX, s.snakeY, s.snakeImage);
  if (s.fruitTile != 0) m.stampSprite(s.fruitX, s.fruitY, s.fruitImage);
  m.movePen(tile(t).tileX, tile(t).tileY);
  drawTile(game, facesOf(s, t));
  if (s.snakeTile != 0) m.stampSprite(s.snakeX, s.snakeY, s.snakeImage);
  if (s.fruitTile != 0) m.stampSprite(s.fruitX, s.fruitY, s.fruitImage);
  m.stampSprite(s.zumoX, s.zumoY, s.zumoImage);
  s.landingPending = false;
}

void applyTileRule(Game& game) {
  GameState& s = game.state;
  if (!s.landingPending) return;
  const int t = s.zumoTile;
  const std::optional<TileStep> step = tileRuleStep(s.roundNumber, facesOf(s, t));
  // A finished tile keeps landingPending: the same test is made again on later turns.
  if (!step) return;
  s.topColor[t] = step->faces.top;
  s.leftColor[t] = step->faces.left;
  s.rightColor[t] = step->faces.right;
  repaintZumoTile(game);
  if (step->finishes) {
    s.score = state::addPoints(s.score, step->points);
    s.tilesDone += 1;
  }
}

}  // namespace piramelo::game::actors
