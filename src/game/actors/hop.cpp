// SPDX-License-Identifier: MIT
#include "game/actors/hop.h"

#include <cmath>

namespace piramelo::game::actors {

int nearest(float v) {
  return static_cast<int>(std::round(v));
}

std::array<HopPoint, 3> hopFrames(HopPoint from, HopPoint to) {
  // Smaller y is higher on the screen. From y 50 to y 74 the midway height is 62 and the apex 48;
  // the rises are then 1 and 13, which puts the three frames at y 49, 48 and 61.
  const int apexY = nearest(static_cast<float>(from.y + to.y) * 0.5f - 14.0f);
  // A distance of 15 gives a step of 4 and frames at 4, 8 and 12; the last leg to `to` takes up
  // the rounding.
  const int stepX = nearest(static_cast<float>(to.x - from.x) * 0.25f);
  const int rise1 = nearest(static_cast<float>(from.y - apexY) * 0.5f);
  const int rise2 = nearest(static_cast<float>(to.y - apexY) * 0.5f);
  return {{{from.x + stepX, from.y - rise1},
           {from.x + 2 * stepX, apexY},
           {from.x + 3 * stepX, to.y - rise2}}};
}

void playHop(state::Game& game, const machine::SpriteImage& image, HopPoint from, HopPoint to,
             const HopSound& sound) {
  machine::Machine& m = game.machine;
  // Stamping is XOR, so this erases the image only if it now stands stamped exactly at `from`.
  m.stampSprite(from.x, from.y, image);
  if (sound.start != nullptr) m.playMusic(sound.start);
  const auto frames = hopFrames(from, to);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    m.stampSprite(frames[i].x, frames[i].y, image);
    state::delayUnits(game, 10);
    m.stampSprite(frames[i].x, frames[i].y, image);
    if (sound.afterFrame[i] != nullptr) m.playMusic(sound.afterFrame[i]);
  }
  m.stampSprite(to.x, to.y, image);
}

}  // namespace piramelo::game::actors
