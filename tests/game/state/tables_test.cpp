// SPDX-License-Identifier: MIT
#include "game/state/tables.h"

#include <gtest/gtest.h>

namespace piramelo::game::state {
namespace {

// The pyramid as it is printed in the game's design notes, row by row.
const TileRow kPrintedTable[] = {
    {1, 150, 25, 0, 0, 3, 2},      {2, 135, 39, 1, 0, 5, 4},      {3, 165, 39, 0, 1, 6, 5},
    {4, 120, 53, 2, 0, 8, 7},      {5, 150, 53, 3, 2, 9, 8},      {6, 180, 53, 0, 3, 10, 9},
    {7, 105, 67, 4, 0, 12, 11},    {8, 135, 67, 5, 4, 13, 12},    {9, 165, 67, 6, 5, 14, 13},
    {10, 195, 67, 0, 6, 15, 14},   {11, 90, 81, 7, 0, 17, 16},    {12, 120, 81, 8, 7, 18, 17},
    {13, 150, 81, 9, 8, 19, 18},   {14, 180, 81, 10, 9, 20, 19},  {15, 210, 81, 0, 10, 21, 20},
    {16, 75, 95, 11, 0, 23, 22},   {17, 105, 95, 12, 11, 24, 23}, {18, 135, 95, 13, 12, 25, 24},
    {19, 165, 95, 14, 13, 26, 25}, {20, 195, 95, 15, 14, 27, 26}, {21, 225, 95, 0, 15, 28, 27},
    {22, 60, 109, 16, 0, 0, 0},    {23, 90, 109, 17, 16, 0, 0},   {24, 120, 109, 18, 17, 0, 0},
    {25, 150, 109, 19, 18, 0, 0},  {26, 180, 109, 20, 19, 0, 0},  {27, 210, 109, 21, 20, 0, 0},
    {28, 240, 109, 0, 21, 0, 0},
};

// Each row is looked up by its own number, so a table that is shifted or out of order fails as
// well as one with a wrong value.
TEST(TileTable, MatchesThePrintedTable) {
  for (const TileRow& row : kPrintedTable)
    EXPECT_EQ(tile(row.tileNumber), row) << row.tileNumber;
}

// Comparing two truths for each pair of tiles catches a link that is missing on either side. Tile
// 13 has 9 up right, so 9 must have 13 down left. Both loops start at 1, which keeps 0, the mark
// for no neighbour, out of the comparison.
TEST(TileTable, NeighboursAreMutual) {
  for (int a = 1; a <= kTileCount; ++a) {
    for (int b = 1; b <= kTileCount; ++b) {
      EXPECT_EQ(tile(a).upRight == b, tile(b).downLeft == a) << a << " " << b;
      EXPECT_EQ(tile(a).upLeft == b, tile(b).downRight == a) << a << " " << b;
    }
  }
}

TEST(TileTable, EdgesLeaveTheBoard) {
  for (int t : {1, 2, 4, 7, 11, 16, 22})
    EXPECT_EQ(neighbour(t, Move::UpLeft), 0) << t;
  for (int t : {1, 3, 6, 10, 15, 21, 28})
    EXPECT_EQ(neighbour(t, Move::UpRight), 0) << t;
  for (int t = 22; t <= 28; ++t) {
    EXPECT_EQ(neighbour(t, Move::DownLeft), 0) << t;
    EXPECT_EQ(neighbour(t, Move::DownRight), 0) << t;
  }
  EXPECT_EQ(neighbour(1, Move::DownLeft), 2);
  EXPECT_EQ(neighbour(1, Move::DownRight), 3);
  // Tile 13 has a neighbour on all four diagonals, so this 0 comes from the move and not from an
  // edge.
  EXPECT_EQ(neighbour(13, Move::NoMove), 0);
}

// One table of steps serves every hop: it must agree with the tile table's neighbours.
TEST(Moves, TheStepOfEachDiagonalLeadsToItsNeighbour) {
  for (Move move : {Move::UpRight, Move::UpLeft, Move::DownLeft, Move::DownRight}) {
    for (int t = 1; t <= kTileCount; ++t) {
      const int n = neighbour(t, move);
      // A hop off the board has no target to measure. From 13 at (150, 81) up right to 9 at (165,
      // 67) the step must be 15 and -14, as y grows downwards.
      if (n == 0) continue;
      EXPECT_EQ(tile(n).tileX - tile(t).tileX, moveStep(move).dx) << t << moveCode(move);
      EXPECT_EQ(tile(n).tileY - tile(t).tileY, moveStep(move).dy) << t << moveCode(move);
    }
  }
  EXPECT_EQ(moveStep(Move::NoMove).dx, 0);
  EXPECT_EQ(moveStep(Move::NoMove).dy, 0);
}

TEST(Moves, CodesAsTheTraceWritesThem) {
  const std::pair<Move, const char*> codes[] = {
      {Move::UpRight, "UR"},   {Move::UpLeft, "UL"}, {Move::DownLeft, "LL"},
      {Move::DownRight, "LR"}, {Move::NoMove, "NM"}, {Move::Unset, ""},
  };
  // EXPECT_STREQ tells a null pointer from an empty string, so Unset has to give a real, empty
  // text.
  for (const auto& [move, code] : codes)
    EXPECT_STREQ(moveCode(move), code);
}

TEST(TileTable, ActorsStandOnTheTopCorner) {
  EXPECT_EQ(standX(1), 135);
  EXPECT_EQ(standY(1), 8);
  // The offset from the tile's table position must be the same as for tile 1: 15 to the left (150
  // to 135) and 17 up (81 to 64).
  EXPECT_EQ(standX(13), 135);
  EXPECT_EQ(standY(13), 64);
}

TEST(LevelTable, RoundsFromTheSixthUseTheLastRow) {
  EXPECT_EQ(levelRow(1).turnDelay, 1000);
  EXPECT_EQ(levelRow(1).snakeMinTiles, 5);
  EXPECT_EQ(levelRow(1).snakeMinTurns, 15);
  EXPECT_EQ(levelRow(2).snakeMoveInterval, 7);
  // Large rounds must stay on the last row instead of indexing past it.
  for (int round : {6, 7, 20, 1000}) {
    EXPECT_EQ(levelRow(round).turnDelay, 250) << round;
    EXPECT_EQ(levelRow(round).snakeMoveInterval, 4) << round;
  }
}

}  // namespace
}  // namespace piramelo::game::state
