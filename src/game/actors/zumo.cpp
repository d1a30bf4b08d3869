// SPDX-License-Identifier: MIT
#include "game/actors/zumo.h"

#include "game/actors/hop.h"
#include "game/state/tables.h"

namespace actors {

namespace {

void stampTwice(core::Game& game, int units) {
  core::GameState& s = game.state;
  game.machine.stampSprite(s.zumoX, s.zumoY, s.zumoImage);
  core::delayUnits(game, units);
  game.machine.stampSprite(s.zumoX, s.zumoY, s.zumoImage);
}

// The death's falling sweep of tones, 500 Hz down to 200 Hz.
void playDeathSweep(platform::Machine& m) {
  for (int f = 500; f >= 200; f -= 10)
    m.playTone(f, 0.5f);
}

}  // namespace

void putZumoOnApex(core::Game& game) {
  core::GameState& s = game.state;
  s.zumoX = core::standX(1);
  s.zumoY = core::standY(1);
  s.zumoTile = 1;
  game.machine.stampSprite(s.zumoX, s.zumoY, s.zumoImage);
}

bool moveZumo(core::Game& game) {
  core::GameState& s = game.state;
  const int target = core::neighbour(s.zumoTile, s.moveDir);
  if (target == 0) {
    fallZumo(game);
    return false;
  }
  const core::MoveStep step = core::moveStep(s.moveDir);
  jumpZumo(game, s.zumoX + step.dx, s.zumoY + step.dy);
  // The tile changes only once the hop has been shown.
  s.zumoTile = target;
  return true;
}

void jumpZumo(core::Game& game, int targetX, int targetY) {
  core::GameState& s = game.state;
  HopSound sound;
  sound.start = "n20";
  playHop(game, s.zumoImage, {s.zumoX, s.zumoY}, {targetX, targetY}, sound);
  s.landingPending = true;
  s.zumoX = targetX;
  s.zumoY = targetY;
}

void fallZumo(core::Game& game) {
  platform::Machine& m = game.machine;
  core::GameState& s = game.state;
  // Out to the side the jump went.
  const int step = core::moveStep(s.moveDir).dx > 0 ? 4 : -4;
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

void killZumo(core::Game& game) {
  platform::Machine& m = game.machine;
  const core::GameState& s = game.state;
  playDeathSweep(m);
  m.setColors(4, 0);
  core::delayUnits(game, 1000);
  m.setColors(12, 1);
  core::delayUnits(game, 1000);
  m.setColors(s.backgroundColor, s.paletteNumber);
  playDeathSweep(m);
}

}  // namespace actors
