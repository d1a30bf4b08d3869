// SPDX-License-Identifier: MIT
#pragma once
// ZUMO's sprite as a desktop icon: his own pixels, in the colours they show on the screen,
// on a transparent background, scaled without smoothing.
#include <array>
#include <cstdint>
#include <vector>

#include "machine/colors.h"
#include "machine/sprite_image.h"

namespace piramelo::tools {

// Rows of red, green, blue and alpha bytes.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  std::array<std::uint8_t, 4> at(int x, int y) const;
};

// The sprite in a square of `size` pixels. The pixels of value 0 that reach the sprite's edge
// are background and become transparent; those he encloses keep their colour. He is trimmed
// to his own extent, given the old monitor's tall pixels (5 across for 6 down), scaled to the
// largest size that fits by picking the nearest pixel, and centred.
RgbaImage iconImage(const machine::SpriteImage& sprite, const std::array<machine::Rgb, 4>& colors,
                    int size);

}  // namespace piramelo::tools
