// SPDX-License-Identifier: MIT
#include "game/screens/color_options.h"

#include <string>

#include "game/actors/board.h"

namespace piramelo::game::screens {

namespace {

constexpr int kBackgroundColors = 16;
constexpr int kPalettes = 2;

bool isLetter(const std::string& key, char upper) {
  return key.size() == 1 && (key[0] == upper || key[0] == upper - 'A' + 'a');
}

void printInstructions(machine::Machine& m) {
  m.printText("Press B to change background", true);
  m.printText("color", true);
  m.printText("", true);
  m.printText("", true);
  m.printText("Press P to change palettes", true);
  m.printText("", true);
  m.printText("", true);
  m.printText("Press ESC or Joystick button to quit", true);
}

// One tile whose faces show the palette's three colours side by side, and the three figures.
void drawSamples(state::Game& game) {
  machine::Machine& m = game.machine;
  state::GameState& s = game.state;
  m.drawPath("bm150,100");
  actors::drawTile(game, actors::TileFaces{3, 1, 2});
  m.stampSprite(75, 140, s.zumoImage);
  m.stampSprite(150, 140, s.snakeImage);
  m.stampSprite(225, 140, s.fruitImage);
}

// The screen shows the colours already in force; it sets none of its own.
void drawColorScreen(state::Game& game) {
  game.machine.clearScreen();
  printInstructions(game.machine);
  drawSamples(game);
}

int nextBackground(int color) {
  const int next = color + 1;
  return next == kBackgroundColors ? 0 : next;
}

int nextPalette(int palette) {
  const int next = palette + 1;
  return next == kPalettes ? 0 : next;
}

// The buttons count only while the joystick is on; then both are read on every pass.
bool buttonLeaves(state::Game& game) {
  if (!game.state.joystickEnabled) return false;
  const bool a = game.machine.readTrigger(1);
  const bool b = game.machine.readTrigger(3);
  return a || b;
}

}  // namespace

void runColorOptions(state::Game& game) {
  machine::Machine& m = game.machine;
  state::GameState& s = game.state;
  drawColorScreen(game);
  game.harness.reach(port::Point::Colors);
  while (true) {
    const std::string key = m.pollKey();
    if (key == std::string(1, machine::keys::kEsc)) return;
    // A colour change goes straight back to the keyboard, without a look at the buttons.
    if (isLetter(key, 'B')) {
      s.backgroundColor = nextBackground(s.backgroundColor);
      m.setColors(s.backgroundColor, s.paletteNumber);
      continue;
    }
    if (isLetter(key, 'P')) {
      s.paletteNumber = nextPalette(s.paletteNumber);
      m.setColors(s.backgroundColor, s.paletteNumber);
      continue;
    }
    if (buttonLeaves(game)) return;
  }
}

}  // namespace piramelo::game::screens
