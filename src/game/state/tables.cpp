// SPDX-License-Identifier: MIT
#include "game/state/tables.h"

namespace piramelo::game::state {

namespace {

constexpr int kRows = 7;

// Tile c of row r (both from 1), or 0 where that row or place does not exist.
constexpr int tileAt(int r, int c) {
  if (r < 1 || r > kRows || c < 1 || c > r) return 0;
  return r * (r - 1) / 2 + c;
}

// The pyramid follows one rule: row r holds r tiles, 30 pixels apart, each row 15 pixels further
// left and 14 lower than the one above it.
constexpr TileTable buildTileTable() {
  TileTable table{};
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= r; ++c) {
      const int t = tileAt(r, c);
      table[t] = TileRow{t,
                         150 - 15 * (r - 1) + 30 * (c - 1),
                         25 + 14 * (r - 1),
                         tileAt(r - 1, c),
                         tileAt(r - 1, c - 1),
                         tileAt(r + 1, c + 1),
                         tileAt(r + 1, c)};
    }
  }
  return table;
}

constexpr TileTable kTileTable = buildTileTable();

constexpr std::array<LevelRow, kLevelRows> kLevelTable = {{
    {5, 15, 10, 1000},
    {2, 5, 7, 850},
    {1, 0, 6, 700},
    {0, 0, 6, 550},
    {0, 0, 5, 400},
    {0, 0, 4, 250},
}};

}  // namespace

const TileRow& tile(int tileNumber) {
  return kTileTable[static_cast<std::size_t>(tileNumber)];
}

const LevelRow& levelRow(int roundNumber) {
  const int row = roundNumber < 1 ? 1 : (roundNumber > kLevelRows ? kLevelRows : roundNumber);
  return kLevelTable[static_cast<std::size_t>(row - 1)];
}

int neighbour(int tileNumber, Move move) {
  const TileRow& row = tile(tileNumber);
  switch (move) {
    case Move::UpRight:
      return row.upRight;
    case Move::UpLeft:
      return row.upLeft;
    case Move::DownRight:
      return row.downRight;
    case Move::DownLeft:
      return row.downLeft;
    case Move::Unset:
    case Move::NoMove:
      break;
  }
  return 0;
}

}  // namespace piramelo::game::state
