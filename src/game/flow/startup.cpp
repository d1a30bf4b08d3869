// SPDX-License-Identifier: MIT
#include "game/flow/startup.h"

#include "game/actors/board.h"
#include "game/screens/error_handler.h"
#include "game/state/tables.h"

namespace piramelo::game::flow {

using state::Game;

namespace {

void setDefaultSettings(state::GameState& s) {
  s.backgroundColor = 0;
  s.paletteNumber = 1;
  s.joyCenterX = 50;
  s.joyCenterY = 50;
  s.testMode = false;
}

void setGraphicsMode(Game& game) {
  machine::Machine& m = game.machine;
  m.forceColorDisplay();
  m.setScreenMode(0);
  m.setScreenMode(1);
  m.setTextWidth(40);
  m.setCursor(false, 6, 7);
  m.setColors(game.state.backgroundColor, game.state.paletteNumber);
  m.clearScreen();
}

// The pyramid, built up tile by tile from the apex in fixed colours: whatever the tile colours
// say, left faces 1, right faces 2 and empty tops.
void drawStartPyramid(Game& game) {
  for (int t = 1; t <= state::kTileCount; ++t) {
    game.machine.movePen(state::tile(t).tileX, state::tile(t).tileY);
    actors::drawTile(game, actors::TileFaces{0, 1, 2});
  }
}

}  // namespace

bool runStartUp(Game& game) {
  machine::Machine& m = game.machine;
  state::GameState& s = game.state;
  m.enableTriggers();
  m.clearScreen();
  m.hideKeyLine();
  setDefaultSettings(s);
  // The old start-up switched Num Lock on for the keypad's digits; every back end gives them
  // whatever Num Lock says, so there is nothing to switch.
  if (!m.hasColorAdapter()) {
    m.printText(kNoAdapterMessage, true);
    return false;
  }
  setGraphicsMode(game);
  game.highScores = screens::loadHighScores(game);
  s.keyMap = state::KeyMap{};
  s.pendingBonus = 0;
  s.joystickEnabled = false;
  s.demoMode = false;
  drawStartPyramid(game);
  return true;
}

}  // namespace piramelo::game::flow
