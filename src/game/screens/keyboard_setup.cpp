// SPDX-License-Identifier: MIT
#include "game/screens/keyboard_setup.h"

#include <string>

namespace piramelo::game::screens {

namespace {

void printHeading(machine::Machine& m) {
  m.printText("Keyboard Set Up:", true);
  m.printText("", true);
  m.printText("Defenicao do teclado   :", true);
  m.printText("", true);
}

void printKeysInForce(machine::Machine& m, const state::KeyMap& keys) {
  m.printFormatted("  ! -cimo  e esquerda! -cimo e Direita ", {keys.keyUpLeft, keys.keyUpRight},
                   true);
  m.printFormatted("  ! - Down and Left  ! - Down and Right", {keys.keyDownLeft, keys.keyDownRight},
                   true);
}

void printRequest(machine::Machine& m) {
  m.printText("", true);
  m.printText("Enter NEW key assignments (or ENTER", true);
  m.printText("if no change)", true);
  m.printText("", true);
}

// The prompt is 16 characters wide, so every answer starts at column 17. Only the first
// character of an answer is kept.
void askForKey(state::Game& game, const char* prompt, std::string& key) {
  machine::Machine& m = game.machine;
  m.printText(prompt, false);
  game.harness.reach(port::Point::Line);
  const std::string answer = m.inputLine();
  if (!answer.empty()) key = answer.substr(0, 1);
}

}  // namespace

void runKeyboardSetup(state::Game& game) {
  machine::Machine& m = game.machine;
  state::KeyMap& keys = game.state.keyMap;
  m.clearScreen();
  printHeading(m);
  // These two rows keep showing the keys that were in force when the screen opened.
  printKeysInForce(m, keys);
  printRequest(m);
  askForKey(game, " Up   and Left :", keys.keyUpLeft);
  askForKey(game, " Up   and Right:", keys.keyUpRight);
  askForKey(game, " Down and Left :", keys.keyDownLeft);
  askForKey(game, " Down and Right:", keys.keyDownRight);
  m.clearScreen();
}

}  // namespace piramelo::game::screens
