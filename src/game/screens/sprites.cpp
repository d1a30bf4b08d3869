// SPDX-License-Identifier: MIT
#include "game/screens/sprites.h"

namespace piramelo::game::screens {

namespace {

// ZUMO: an upright body with two eyes, a dark ring under them, a mouth and two feet.
void buildZumo(state::Game& game) {
  machine::Machine& m = game.machine;
  state::GameState& s = game.state;
  s.zumoX = 135;
  s.zumoY = 140;
  m.locate(23, 18);
  m.printText("ZUMO", false);
  m.drawCircle(150, 152, 8, 3, 2.0f);
  m.paintRegion(150, 153, 3, 3);
  m.drawCircle(148, 150, 1, 1);
  m.drawCircle(152, 150, 1, 1);
  m.drawCircle(150, 153, 1, 0);
  m.drawPath("c3;bm148,160;m-1,+5;m-3,0;m-0,+1;m+3,0;m+1,-5");
  m.drawPath("c3;bm152,160;m+1,+5;m+3,0;m-0,+1;m-3,0;m-1,-5");
  m.drawLine(148, 155, 152, 155, 0);
  s.zumoImage = m.captureSprite(135, 140, 165, 171);
  m.drawBox(135, 140, 165, 171, 3);
}

// The SNAKE: three coils of a white box under a cyan band, a tail and a flat head.
void buildSnake(state::Game& game) {
  machine::Machine& m = game.machine;
  state::GameState& s = game.state;
  s.snakeX = 195;
  s.snakeY = 140;
  m.locate(23, 25);
  m.printText("SNAKE", false);
  m.drawPath("bm202,165;");
  // Each coil leaves the pen six pixels higher for the next one.
  for (int coil = 0; coil < 3; ++coil) {
    m.drawPath("c3;m+16,0;m+0,-3;m-16,0;m-0,+3;m+0,-3;m+8,-3;m+8,0;m-8,+3;bm-8,-3");
  }
  m.paintRegion(210, 164, 3, 3);
  m.paintRegion(210, 158, 3, 3);
  m.paintRegion(210, 152, 3, 3);
  m.paintRegion(210, 161, 1, 3);
  m.paintRegion(210, 155, 1, 3);
  m.paintRegion(210, 149, 1, 3);
  m.drawPath("c3;bm218,165;m-8,+3;m+4,-4;");
  m.paintRegion(216, 166, 1, 3);
  m.drawCircle(214, 145, 5, 3, 0.5f);
  m.paintRegion(214, 145, 3, 3);
  m.drawCircle(212, 143, 2, 0);
  m.drawCircle(216, 143, 2, 0);
  s.snakeImage = m.captureSprite(195, 140, 225, 171);
  m.drawBox(195, 140, 225, 171, 3);
}

// The FRUIT: a magenta round with a stem and two leaves.
void buildFruit(state::Game& game) {
  machine::Machine& m = game.machine;
  state::GameState& s = game.state;
  s.fruitX = 75;
  s.fruitY = 140;
  m.locate(23, 10);
  m.printText("FRUIT", false);
  m.drawCircle(90, 159, 10, 3);
  m.paintRegion(90, 159, 2, 3);
  m.drawPath(
      "c3;bm90,151;m-2,0;m+0,-5;m+5,-3;m+2,+1;m-5,+3;m+0,+3;bm+0,-3;m+5,-1;m-2,+2;m+5,-1;"
      "m-3,+3;m+6,-1;m-4,+2");
  m.drawPath("bm90,151;m-7,+1;m-2,-1;m+5,+1;m-3,-1;m-5,-2;m+5,-2;m-3,-2;m+8,+1");
  m.paintRegion(89, 149, 3, 3);
  s.fruitImage = m.captureSprite(75, 140, 105, 171);
  m.drawBox(75, 140, 105, 171, 3);
}

}  // namespace

void buildSprites(state::Game& game) {
  buildZumo(game);
  buildSnake(game);
  buildFruit(game);
}

}  // namespace piramelo::game::screens
