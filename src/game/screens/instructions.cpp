// SPDX-License-Identifier: MIT
#include "game/screens/instructions.h"

#include <array>
#include <initializer_list>
#include <string>

#include "game/actors/board.h"
#include "game/actors/zumo.h"
#include "game/screens/bonus_screen.h"
#include "game/state/tables.h"

namespace piramelo::game::screens {

namespace {

// Pages 1 and 3 wait by themselves and always name the joystick, whether or not it is enabled.
constexpr const char* kPageResumePrompt = "  Tecle SPACE BAR or JOYSTICK to resume";

constexpr int kObjectZumoX = 50;
constexpr int kObjectZumoY = 140;
constexpr const char* kObjectTilePen = "bm0,0;br150;bd140";
constexpr int kTopColorCount = 3;  // the first page's tile top runs 0, 1, 2, 0, ...
constexpr int kObjectPassUnits = 100;

constexpr int kStickPivotX = 35;
constexpr int kStickPivotY = 85;
constexpr int kDemoStartUnits = 1000;
constexpr int kAfterHopUnits = 2000;
constexpr int kBeforeDangersUnits = 2000;

constexpr int kPictureX = 150;  // where pages 4 and 5 show the FRUIT and the SNAKE
constexpr int kPictureY = 140;

struct DemoMove {
  int targetTile;
  int stickX;  // the stick's end, drawn from the pivot
  int stickY;
};

// Down-right, up-right, down-left, up-left: ZUMO goes 20, 27, 21, 27 and is back on 20.
constexpr std::array<DemoMove, 4> kDemoMoves = {{
    {27, 55, 105},
    {21, 55, 65},
    {27, 15, 105},
    {20, 15, 65},
}};
constexpr std::array<int, 3> kDemoTiles = {20, 21, 27};
constexpr int kDemoStartTile = 20;

void printLines(machine::Machine& m, std::initializer_list<const char*> lines) {
  for (const char* line : lines)
    m.printText(line, true);
}

void printPagePrompt(machine::Machine& m) {
  m.playMusic("n60n40");
  m.locate(25, 1);
  m.printText(kPageResumePrompt, false);
}

// A button counts only while it is held at the moment of the test.
bool spaceOrHeldButton(state::Game& game) {
  machine::Machine& m = game.machine;
  if (m.pollKey() == " ") return true;
  if (!game.state.joystickEnabled) return false;
  const bool a = m.readTrigger(1);
  const bool b = m.readTrigger(3);
  return a || b;
}

// A button counts when it was pressed at any time since the last test, so a short press during
// a hop is not lost. Reading the latches clears them, so both are read every time.
bool spaceOrPressedButton(state::Game& game) {
  machine::Machine& m = game.machine;
  const std::string key = m.pollKey();
  const bool a = m.readTrigger(0);
  const bool b = m.readTrigger(2);
  return key == " " || (game.state.joystickEnabled && (a || b));
}

void forgetButtonPresses(machine::Machine& m) {
  m.readTrigger(0);
  m.readTrigger(2);
}

void drawObjectTile(state::Game& game, int topColor) {
  game.machine.drawPath(kObjectTilePen);
  actors::drawTile(game, actors::TileFaces{topColor, 1, 1});
}

void labelObjectPicture(machine::Machine& m) {
  m.locate(23, 7);
  m.printText("ZUMO", false);
  m.locate(23, 18);
  m.printText("TILE", false);
}

// Page 1: the object of the game, beside a tile whose top keeps changing colour.
void showObjectPage(state::Game& game) {
  machine::Machine& m = game.machine;
  m.clearScreen();
  printLines(m, {"The object of 'Piramelo' is ", "to make ZUMO jump from one tile to",
                 "another, thus causing the tiles to", "change color. Try to change all tiles",
                 "on the board to advance to the next", "round."});
  printPagePrompt(m);
  m.stampSprite(kObjectZumoX, kObjectZumoY, game.state.zumoImage);
  int topColor = 0;
  for (bool first = true;; first = false) {
    drawObjectTile(game, topColor);
    topColor = (topColor + 1) % kTopColorCount;
    labelObjectPicture(m);
    state::delayUnits(game, kObjectPassUnits);
    // Announced at the first poll, once the tile and both labels are on the screen.
    if (first) game.harness.reach(port::Point::Page);
    if (spaceOrHeldButton(game)) return;
  }
}

// Page 2: keyboard or joysticks.
void showControlsPage(state::Game& game) {
  machine::Machine& m = game.machine;
  m.clearScreen();
  printLines(m, {"To make ZUMO jump, you can use the", "KEYBOARD or JOYSTICKS.  The game is",
                 "much easier to play using JOYSTICKS.", "", "Use the K option to select the keys",
                 "that you would like to use to move", "ZUMO if you elect to use the keyboard."});
  screens::showBonusScreen(game);
}

void drawDemoBoard(state::Game& game) {
  for (int t : kDemoTiles) {
    game.machine.movePen(state::tile(t).tileX, state::tile(t).tileY);
    actors::drawTile(game);
  }
}

// Everything of the third page up to ZUMO standing on tile 20.
void setUpJoystickPage(state::Game& game) {
  machine::Machine& m = game.machine;
  state::GameState& s = game.state;
  m.clearScreen();
  // Presses made on the earlier pages must not end the demonstration.
  forgetButtonPresses(m);
  printLines(m, {"To make ZUMO jump using the JOYSTICKS,", "point the JOYSTICK in the direction",
                 "that ZUMO should jump and press the ", "button on the JOYSTICK.  You may hold",
                 "the JOYSTICK button down for repeated", "jumps. Note all moves are diagonals."});
  printPagePrompt(m);
  // All three tiles of the page share these colours.
  s.drawLeft = 1;
  s.drawRight = 1;
  s.drawTop = 2;
  s.zumoX = state::standX(kDemoStartTile);
  s.zumoY = state::standY(kDemoStartTile);
  // The joystick's base; its centre is the stick's pivot.
  m.drawBox(kStickPivotX - 5, kStickPivotY - 5, kStickPivotX + 5, kStickPivotY + 5, 3);
  state::delayUnits(game, kDemoStartUnits);
  // Nor do presses made before the tiles appear.
  forgetButtonPresses(m);
  drawDemoBoard(game);
  m.stampSprite(s.zumoX, s.zumoY, s.zumoImage);
}

// One hop with its stick shown. Returns true when the player ends the demonstration at the
// test after the hop; the stick then stays on the screen until the next page clears it.
bool playDemoMove(state::Game& game, const DemoMove& move, bool firstTest) {
  machine::Machine& m = game.machine;
  m.drawLine(kStickPivotX, kStickPivotY, move.stickX, move.stickY, 3);
  actors::jumpZumo(game, state::standX(move.targetTile), state::standY(move.targetTile));
  state::delayUnits(game, kAfterHopUnits);
  // The page is announced at its first poll, after its first hop.
  if (firstTest) game.harness.reach(port::Point::Page);
  if (spaceOrPressedButton(game)) return true;
  m.drawLine(kStickPivotX, kStickPivotY, move.stickX, move.stickY, 0);
  return false;
}

// Page 4: the FRUIT.
void showFruitPage(state::Game& game) {
  machine::Machine& m = game.machine;
  m.clearScreen();
  state::delayUnits(game, kBeforeDangersUnits);
  printLines(m, {"As you gain points by changing the", "colors of the tiles, there are two",
                 "dangers that you must be cautious", "of.  One is the FRUIT, which falls",
                 "from the top of the board to the ", "bottom and knocks whatever it hits",
                 "off of the board."});
  m.stampSprite(kPictureX, kPictureY, game.state.fruitImage);
  screens::showBonusScreen(game);
}

// Page 5: the SNAKE. The pause before it has cleared the screen, so it starts at row 1.
void showSnakePage(state::Game& game) {
  machine::Machine& m = game.machine;
  printLines(m, {"The other danger is the SNAKE, which", "will follow ZUMO around and try to",
                 "catch him.  If the SNAKE catches ZUMO,", "the play is over.  Note that the FRUIT",
                 "will also knock the SNAKE from the ", "board.  Points are given for leading",
                 "the SNAKE to a spot where a FRUIT hits", "it, or it jumps off of the board."});
  m.stampSprite(kPictureX, kPictureY, game.state.snakeImage);
  screens::showBonusScreen(game);
}

// Page 6: what the later rounds bring.
void showProgressPage(state::Game& game) {
  printLines(game.machine,
             {"As the game progresses, the SNAKE will", "move faster, more FRUIT will appear in",
              "the game, and more color changes will", "be required for each tile before points",
              "are given.", "", "            Good Luck"});
  screens::showBonusScreen(game);
}

}  // namespace

void runJoystickDemo(state::Game& game) {
  setUpJoystickPage(game);
  for (bool first = true;; first = false) {
    for (std::size_t i = 0; i < kDemoMoves.size(); ++i) {
      if (playDemoMove(game, kDemoMoves[i], first && i == 0)) return;
    }
    // Once more with no stick shown, before the round of moves starts again.
    if (spaceOrPressedButton(game)) return;
  }
}

void showInstructions(state::Game& game) {
  showObjectPage(game);
  showControlsPage(game);
  runJoystickDemo(game);
  showFruitPage(game);
  showSnakePage(game);
  showProgressPage(game);
}

}  // namespace piramelo::game::screens
