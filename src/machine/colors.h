// SPDX-License-Identifier: MIT
#pragma once
// The sixteen standard colours of the colour graphics adapter and its two four-colour palettes.
#include <array>
#include <cstdint>

namespace piramelo::machine {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Each channel is 0x00 or 0xAA, plus 0x55 for the intense colours 8 to 15; colour 6 is the
// brown 0xAA5500 rather than dark yellow.
inline constexpr std::array<Rgb, 16> kStandardColors = {{
    {0x00, 0x00, 0x00},  // 0 black
    {0x00, 0x00, 0xAA},  // 1 blue
    {0x00, 0xAA, 0x00},  // 2 green
    {0x00, 0xAA, 0xAA},  // 3 cyan
    {0xAA, 0x00, 0x00},  // 4 red
    {0xAA, 0x00, 0xAA},  // 5 magenta
    {0xAA, 0x55, 0x00},  // 6 brown
    {0xAA, 0xAA, 0xAA},  // 7 light grey
    {0x55, 0x55, 0x55},  // 8 dark grey
    {0x55, 0x55, 0xFF},  // 9 light blue
    {0x55, 0xFF, 0x55},  // 10 light green
    {0x55, 0xFF, 0xFF},  // 11 light cyan
    {0xFF, 0x55, 0x55},  // 12 light red
    {0xFF, 0x55, 0xFF},  // 13 light magenta
    {0xFF, 0xFF, 0x55},  // 14 yellow
    {0xFF, 0xFF, 0xFF},  // 15 white
}};

// Pixel values 1, 2 and 3 of each palette, as standard colour numbers. Whatever background is
// chosen, the palettes keep their low-intensity colours.
inline constexpr std::array<std::array<int, 3>, 2> kPaletteColors = {{
    {2, 4, 6},  // palette 0: green, red, brown
    {3, 5, 7},  // palette 1: cyan, magenta, light grey
}};

// The colours that pixel values 0..3 show with this background (0..15) and palette (0..1).
inline std::array<Rgb, 4> colorTable(int background, int palette) {
  const auto& set = kPaletteColors[palette & 1];
  return {kStandardColors[background & 15], kStandardColors[set[0]], kStandardColors[set[1]],
          kStandardColors[set[2]]};
}

}  // namespace piramelo::machine
