// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <vector>

namespace piramelo::machine {

// A rectangle of pixel values captured from the screen, row-major, one value 0..3 per byte.
struct SpriteImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  bool empty() const { return width == 0 || height == 0; }
  int at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

}  // namespace piramelo::machine
