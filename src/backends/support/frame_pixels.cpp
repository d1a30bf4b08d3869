// SPDX-License-Identifier: MIT
#include "backends/support/frame_pixels.h"

namespace piramelo::backends::support {

// Turns a frame of palette indices into 32-bit pixels, row by row. The four colours are packed
// once up front, so each pixel costs only a lookup.
void convertFrame(const machine::Screen::Pixels& pixels, const std::array<machine::Rgb, 4>& colors,
                  std::uint32_t* out, int rowPitch) {
  const std::array<std::uint32_t, 4> shown = {argb(colors[0]), argb(colors[1]), argb(colors[2]),
                                              argb(colors[3])};
  const std::uint8_t* source = pixels.data();
  for (int y = 0; y < machine::kScreenHeight; ++y) {
    // The pitch counts pixels, not bytes; any padding past the picture's width stays untouched.
    std::uint32_t* row = out + static_cast<std::ptrdiff_t>(y) * rowPitch;
    for (int x = 0; x < machine::kScreenWidth; ++x)
      row[x] = shown[*source++ & 3];
  }
}

}  // namespace piramelo::backends::support
