// SPDX-License-Identifier: MIT
#pragma once
// The move of a turn: one of the four diagonal jumps, or none.
namespace piramelo::game::state {

enum class Move {
  Unset,  // no move chosen yet since the program started
  UpRight,
  UpLeft,
  DownLeft,
  DownRight,
  NoMove,  // the turn passes with ZUMO standing still
};

// A move's two-letter code as the trace writes it: "UR", "UL", "LL" (lower left), "LR", "NM";
// "" for Unset.
const char* moveCode(Move move);

// Where a diagonal move takes an image: 15 pixels across and 14 up or down. Zero for no move.
struct MoveStep {
  int dx = 0;
  int dy = 0;
};
MoveStep moveStep(Move move);

// The diagonal towards the given sides.
Move diagonal(bool down, bool right);

}  // namespace piramelo::game::state
