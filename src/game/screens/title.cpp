// SPDX-License-Identifier: MIT
#include "game/screens/title.h"

#include <array>

#include "game/state/tables.h"

namespace piramelo::game::screens {

namespace {

constexpr int kTitleHops = 10;
constexpr int kTitlePolls = 20000;

struct HopFrame {
  int dx;
  int dy;
  const char* note;
};

// One hop of the SNAKE, six pixels to the left, in four frames each with its note.
constexpr std::array<HopFrame, 4> kSnakeHop = {{
    {-1, -3, "n40"},
    {-2, -2, "n46"},
    {-2, +2, "N50"},
    {-1, +3, "n44"},
}};

void hopSnakeLeft(state::Game& game) {
  machine::Machine& m = game.machine;
  state::GameState& s = game.state;
  m.stampSprite(s.snakeX, s.snakeY, s.snakeImage);
  for (const HopFrame& frame : kSnakeHop) {
    s.snakeX += frame.dx;
    s.snakeY += frame.dy;
    m.stampSprite(s.snakeX, s.snakeY, s.snakeImage);
    state::delayUnits(game, 10);
    m.stampSprite(s.snakeX, s.snakeY, s.snakeImage);
    m.playMusic(frame.note);
  }
  m.stampSprite(s.snakeX, s.snakeY, s.snakeImage);
}

void showSpeechBubble(state::Game& game) {
  machine::Machine& m = game.machine;
  m.drawArc(180, 140, 10, 3, 4.0f, 3.0f);
  m.drawPath("bm170,140;m-10,+3;m+15,+2");
  m.locate(18, 23);
  m.printText("?", false);
  m.playTone(50, 0.5f);
  m.playTone(60, 0.5f);
  m.playTone(40, 0.5f);
  m.locate(18, 23);
  m.printText("!", false);
}

void printTitleTexts(state::Game& game) {
  machine::Machine& m = game.machine;
  m.locate(1, 10);
  m.printText("Piramelo", false);
  m.locate(4, 25);
  m.printText(kTitleCreditTop, false);
  m.locate(5, 25);
  m.printText("          ", false);
  m.locate(7, 25);
  m.printText(kTitleCreditBottom, true);
  m.locate(23, 7);
  m.printText("Tecle SPACE BAR P/continuar", false);
  m.locate(20, 30);
  m.printText("V1.0b", false);
}

void waitForSpaceBar(state::Game& game) {
  machine::Machine& m = game.machine;
  game.harness.reach(port::Point::Title);
  for (long countdown = kTitlePolls; countdown > 0;) {
    if (m.pollKey() == " ") return;
    --countdown;
    countdown -= m.skipQuietPolls(countdown, machine::kKeyPoll);
  }
}

}  // namespace

void playTitleSequence(state::Game& game) {
  machine::Machine& m = game.machine;
  state::GameState& s = game.state;
  state::delayUnits(game, 5000);
  m.playTone(80, 1.0f);
  m.playTone(90, 1.0f);
  // Background music from here on: every later note and tone of the run is queued with these
  // settings and sounds while the game goes on.
  m.playMusic("mbt250l16");
  m.stampSprite(s.zumoX, s.zumoY, s.zumoImage);
  m.stampSprite(s.zumoX, state::tile(1).tileY - 17, s.zumoImage);
  for (int hop = 1; hop <= kTitleHops; ++hop)
    hopSnakeLeft(game);
  showSpeechBubble(game);
  printTitleTexts(game);
  // Tile 0, off the board, reads as a finished tile from now on.
  s.topColor[0] = 3;
  s.leftColor[0] = 3;
  s.rightColor[0] = 3;
  waitForSpaceBar(game);
}

}  // namespace piramelo::game::screens
