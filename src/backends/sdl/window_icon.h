// SPDX-License-Identifier: MIT
#pragma once
// The window's icon: ZUMO as the desktop icons show him, drawn by the game's own start-up when
// the program is built (the icon tool writes its bytes).
#include <cstdint>

namespace piramelo::backends::sdl {

inline constexpr int kWindowIconSize = 64;

// kWindowIconSize x kWindowIconSize pixels, rows of red, green, blue and alpha bytes.
const std::uint8_t* windowIconPixels();

}  // namespace piramelo::backends::sdl
