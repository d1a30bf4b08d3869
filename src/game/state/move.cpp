// SPDX-License-Identifier: MIT
#include "game/state/move.h"

namespace piramelo::game::state {

// Translates a move into its trace code or its pixel step, and builds a diagonal from two
// yes-or-no directions, all without stored state.
const char* moveCode(Move move) {
  switch (move) {
    case Move::Unset:
      return "";
    case Move::UpRight:
      return "UR";
    case Move::UpLeft:
      return "UL";
    case Move::DownLeft:
      return "LL";
    case Move::DownRight:
      return "LR";
    case Move::NoMove:
      return "NM";
  }
  return "";
}

MoveStep moveStep(Move move) {
  switch (move) {
    case Move::UpRight:
      // Screen y grows downwards, so upward moves have a negative dy.
      return {15, -14};
    case Move::UpLeft:
      return {-15, -14};
    case Move::DownLeft:
      return {-15, 14};
    case Move::DownRight:
      return {15, 14};
    case Move::Unset:
    case Move::NoMove:
      break;
  }
  // A zero step, so adding it leaves a position unchanged.
  return {};
}

Move diagonal(bool down, bool right) {
  if (down) return right ? Move::DownRight : Move::DownLeft;
  return right ? Move::UpRight : Move::UpLeft;
}

}  // namespace piramelo::game::state
