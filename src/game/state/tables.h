// SPDX-License-Identifier: MIT
#pragma once
// The pyramid's tiles and the round-by-round level values.
#include <array>
#include "game/state/game_state.h"
#include "game/state/move.h"

namespace piramelo::game::state {

struct TileRow {
  int tileNumber = 0;
  int tileX = 0;  // top corner of the tile's top face
  int tileY = 0;
  int upRight = 0;  // neighbours; 0 = off the board
  int upLeft = 0;
  int downRight = 0;
  int downLeft = 0;
  friend bool operator==(const TileRow&, const TileRow&) = default;
};

// Indexed by tile number 1..28; row 0 is an empty "no tile" row.
using TileTable = std::array<TileRow, kTileCount + 1>;

struct LevelRow {
  int snakeMinTiles = 0;
  int snakeMinTurns = 0;
  int snakeMoveInterval = 0;
  int turnDelay = 0;
};

inline constexpr int kLevelRows = 6;

const TileRow& tile(int tileNumber);
// The level row in force for a round: the round number, at most 6.
const LevelRow& levelRow(int roundNumber);

// The neighbour of a tile in the direction of a move; 0 when the move leaves the board or is no
// move.
int neighbour(int tileNumber, Move move);

// Where an actor standing on a tile has its image stamped.
inline int standX(int tileNumber) {
  return tile(tileNumber).tileX - 15;
}
inline int standY(int tileNumber) {
  return tile(tileNumber).tileY - 17;
}

}  // namespace piramelo::game::state
