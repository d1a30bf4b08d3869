// SPDX-License-Identifier: MIT
#include "backends/sdl/window_icon.h"

namespace piramelo::backends::sdl {

namespace {

// Compiles the icon's bytes into a static array, so the pointer handed out needs no freeing.
constexpr std::uint8_t kPixels[] = {
#include "window_icon.inc"
};

// 64 x 64 x 4 makes 16384 bytes.
static_assert(sizeof kPixels == kWindowIconSize * kWindowIconSize * 4,
              "the icon tool and the window must agree on the icon's size");

}  // namespace

const std::uint8_t* windowIconPixels() {
  return kPixels;
}

}  // namespace piramelo::backends::sdl
