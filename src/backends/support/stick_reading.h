// SPDX-License-Identifier: MIT
#pragma once
// A game controller's axis (-32768 .. 32767, negative left and up) as the count the game's
// joystick port gives (0 .. 255, growing rightwards and downwards). At rest, and anywhere in
// the dead zone around rest, the reading is the game's own default centre, so a controller
// that nobody calibrated moves nothing until the stick is pushed; a full push reaches the
// ends of the port's range, 0 and 255.
#include "machine/joysticks.h"

namespace platform::sdl {

inline constexpr int kAxisDeadZone = 8000;  // about a quarter of the way out
inline constexpr int kAxisLowest = -32768;
inline constexpr int kAxisHighest = 32767;
inline constexpr int kLowestReading = 0;
inline constexpr int kHighestReading = 255;

// The distance past the dead zone, scaled to `span` counts and rounded to the nearest.
inline constexpr int scaledPush(int push, int fullPush, int span) {
  return (push * span * 2 + fullPush) / (fullPush * 2);
}

inline constexpr int stickReading(int axis) {
  if (axis < -kAxisDeadZone) {
    const int push = -axis - kAxisDeadZone;
    return kStickCentre -
           scaledPush(push, -kAxisLowest - kAxisDeadZone, kStickCentre - kLowestReading);
  }
  if (axis > kAxisDeadZone) {
    const int push = axis - kAxisDeadZone;
    return kStickCentre +
           scaledPush(push, kAxisHighest - kAxisDeadZone, kHighestReading - kStickCentre);
  }
  return kStickCentre;
}

}  // namespace platform::sdl
