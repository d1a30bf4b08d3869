// SPDX-License-Identifier: MIT
#pragma once
// A game controller's axis (-32768 .. 32767, negative left and up) as the count the game's
// joystick port gives (0 .. 255, growing rightwards and downwards). At rest, and anywhere in
// the dead zone around rest, the reading is the game's own default centre, so a controller
// that nobody calibrated moves nothing until the stick is pushed; a full push reaches the
// ends of the port's range, 0 and 255.
#include <cstdlib>
#include <optional>

#include "backends/support/pad_buttons.h"
#include "machine/joysticks.h"

namespace piramelo::backends::support {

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
    return machine::kStickCentre -
           scaledPush(push, -kAxisLowest - kAxisDeadZone, machine::kStickCentre - kLowestReading);
  }
  if (axis > kAxisDeadZone) {
    const int push = axis - kAxisDeadZone;
    return machine::kStickCentre +
           scaledPush(push, kAxisHighest - kAxisDeadZone, kHighestReading - machine::kStickCentre);
  }
  return machine::kStickCentre;
}

// The D-pad arrow a stick pushed out of the dead zone stands for: the axis pushed further
// decides; none at rest.
inline std::optional<PadButton> stickArrow(int x, int y) {
  if (std::abs(x) <= kAxisDeadZone && std::abs(y) <= kAxisDeadZone) return std::nullopt;
  if (std::abs(x) > std::abs(y)) return x < 0 ? PadButton::DpadLeft : PadButton::DpadRight;
  return y < 0 ? PadButton::DpadUp : PadButton::DpadDown;
}

}  // namespace piramelo::backends::support
