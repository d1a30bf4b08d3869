// SPDX-License-Identifier: MIT
#pragma once
// The emulated screen holds pixel values 0..3; the colours they show are applied only here,
// when a frame is handed to the display, so a palette or background change shows at once.
#include <array>
#include <cstdint>

#include "machine/colors.h"
#include "machine/screen.h"

namespace piramelo::backends::support {

// 0xAARRGGBB, opaque.
inline constexpr std::uint32_t argb(machine::Rgb c) {
  return 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

// Writes the 320 x 200 frame into `out`, whose rows start `rowPitch` pixels apart.
void convertFrame(const machine::Screen::Pixels& pixels, const std::array<machine::Rgb, 4>& colors,
                  std::uint32_t* out, int rowPitch);

}  // namespace piramelo::backends::support
