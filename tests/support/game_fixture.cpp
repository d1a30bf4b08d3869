// SPDX-License-Identifier: MIT
#include "support/game_fixture.h"

namespace piramelo::test_support {

// Turns test text into values: a script is parsed into a player, and a move code is found by
// comparing it with what moveCode gives for each listed move.
harness::ScriptPlayer scriptOf(const std::string& text) {
  return harness::ScriptPlayer(harness::parseScript(text, "test.script"));
}

game::state::Move moveOf(std::string_view code) {
  for (game::state::Move move :
       {game::state::Move::Unset, game::state::Move::UpRight, game::state::Move::UpLeft,
        game::state::Move::DownLeft, game::state::Move::DownRight, game::state::Move::NoMove}) {
    if (code == game::state::moveCode(move)) return move;
  }
  // This failure is nonfatal: the test is marked failed but runs on with Unset.
  ADD_FAILURE() << "no move is written " << code;
  return game::state::Move::Unset;
}

}  // namespace piramelo::test_support
