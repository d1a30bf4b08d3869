// SPDX-License-Identifier: MIT
#include "support/game_fixture.h"

namespace testing_support {

platform::ScriptPlayer scriptOf(const std::string& text) {
  return platform::ScriptPlayer(platform::parseScript(text, "test.script"));
}

core::Move moveOf(std::string_view code) {
  for (core::Move move : {core::Move::Unset, core::Move::UpRight, core::Move::UpLeft,
                          core::Move::DownLeft, core::Move::DownRight, core::Move::NoMove}) {
    if (code == core::moveCode(move)) return move;
  }
  ADD_FAILURE() << "no move is written " << code;
  return core::Move::Unset;
}

}  // namespace testing_support
