// SPDX-License-Identifier: MIT
#pragma once
// The hop that ZUMO, the SNAKE and the FRUIT share: three in-between frames on an arc whose top
// is 14 pixels above the midway height, a quarter of the way across at each frame.
#include <array>

#include "game/state/game.h"

namespace piramelo::game::actors {

struct HopPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const HopPoint&, const HopPoint&) = default;
};

// The three in-between frames of a hop from one stamping position to another.
std::array<HopPoint, 3> hopFrames(HopPoint from, HopPoint to);

// The notes of a hop: one as it leaves, one after each in-between frame (nullptr: none).
struct HopSound {
  const char* start = nullptr;
  std::array<const char*, 3> afterFrame{};
};

// The notes of the SNAKE's and the FRUIT's hops.
inline constexpr HopSound kBounceSound{"n46", {"n46", "n50", "n44"}};

// Plays the hop of an image from `from` to `to`: erase, the three frames (each shown for ten
// delay units), and the image left stamped at `to`.
void playHop(state::Game& game, const machine::SpriteImage& image, HopPoint from, HopPoint to,
             const HopSound& sound);

// Nearest integer, halves away from zero, in single precision as the game computes it.
int nearest(float v);

}  // namespace piramelo::game::actors
