// SPDX-License-Identifier: MIT
#include "game/actors/zumo.h"

#include "game/actors/hop.h"
#include "game/state/tables.h"

namespace piramelo::game::actors {

namespace {

void stampTwice(state::Game& game, int units) {
  state::GameState& s = game.state;
  game.machine.stampSprite(s.zumoX, s.zumoY, s.zumoImage);
  state::delayUnits(game, units);
  game.machine.stampSprite(s.zumoX, s.zumoY, s.zumoImage);
}

// The death's falling sweep of tones, 500 Hz down to 200 Hz.
void playDeathSweep(machine::Machine& m) {
  for (int f = 500; f >= 200; f -= 10)
    m.playTone(f, 0.5f);
}

}  // namespace

void putZumoOnApex(state::Game& game) {
  state::GameState& s = game.state;
  s.zumoX = state::standX(1);
  s.zumoY = state::standY(1);
  s.zumoTile = 1;
  game.machine.stampSprite(s.zumoX, s.zumoY, s.zumoImage);
}

bool moveZumo(state::Game& game) {
  state::GameState& s = game.state;
  const int target = state::neighbour(s.zumoTile, s.moveDir);
  if (target == 0) {
    fallZumo(game);
    return false;
  }
  const state::MoveStep step = state::moveStep(s.moveDir);
  jumpZumo(game, s.zumoX + step.dx, s.zumoY + step.dy);
  // The tile changes only once the hop has been shown.
  s.zumoTile = target;
  return true;
}

void jumpZumo(state::Game& game, int targetX, int targetY) {
  state::GameState& s = game.state;
  HopSound sound;
  sound.start = "n20";
  playHop(game, s.zumoImage, {s.zumoX, s.zumoY}, {targetX, targetY}, sound);
  s.landingPending = true;
  s.zumoX = targetX;
  s.zumoY = targetY;
}

void fallZumo(state::Game& game) {
  machine::Machine& m = game.machine;
  state::GameState& s = game.state;
  // Out to the side the jump went.
  const int step = state::moveStep(s.moveDir).dx > 0 ? 4 : -4;
  m.playMusic("n20");
  m.stampSprite(s.zumoX, s.zumoY, s.zumoImage);
  for (int i = 0; i < 6; ++i) {  // out and up
    s.zumoX += step;
    s.zumoY -= 1;
    stampTwice(game, 20);
    m.playMusic("n30");
  }
  for (int i = 0; i < 6; ++i) {  // out and down
    s.zumoX += step;
    s.zumoY += 3;
    stampTwice(game, 20);
    m.playMusic("n20");
  }
  // Straight down. The tones are too short to sound: each one silences the speaker and drops
  // what is still queued, so the drop itself is silent.
  for (; s.zumoY <= 160; s.zumoY += 3) {
    m.playTone(300 - s.zumoY, 0.005f);
    stampTwice(game, 10);
  }
  m.playTone(50, 0.0f);
}

void killZumo(state::Game& game) {
  machine::Machine& m = game.machine;
  const state::GameState& s = game.state;
  playDeathSweep(m);
  m.setColors(4, 0);
  state::delayUnits(game, 1000);
  m.setColors(12, 1);
  state::delayUnits(game, 1000);
  m.setColors(s.backgroundColor, s.paletteNumber);
  playDeathSweep(m);
}

}  // namespace piramelo::game::actors
