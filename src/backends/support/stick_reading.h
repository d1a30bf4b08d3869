#pragma once
// A game controller's axis (-32768 .. 32767, negative left and up) as the count the game's
// joystick port gave (0 .. 255, growing rightwards and downwards; 128 at rest).
namespace platform::sdl {

inline constexpr int stickReading(int axis) {
  return (axis + 32768) >> 8;
}

}  // namespace platform::sdl
