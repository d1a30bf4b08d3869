// SPDX-License-Identifier: MIT
#include "backends/support/smooth_scale.h"

#include <gtest/gtest.h>

#include <vector>

#include "backends/support/frame_pixels.h"

namespace piramelo::backends::support {

using machine::kScreenWidth;
using machine::Rgb;
using machine::Screen;
namespace {

const std::array<Rgb, 4> kColors = {Rgb{0, 0, 0}, Rgb{0, 170, 170}, Rgb{170, 0, 170},
                                    Rgb{255, 255, 255}};

std::vector<std::uint32_t> scaled(const Screen::Pixels& pixels, const ScreenLayout& layout) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(layout.area.width * layout.area.height));
  SmoothScale scale;
  scale.draw(pixels, kColors, layout, out.data(), layout.area.width);
  return out;
}

TEST(SmoothScale, InsideABlockNothingIsBlendedAndAnEdgeBlendsItsTwoColours) {
  // The old monitor's picture at 1280 x 960: blocks of 4 x 5 shrunk to 4 x 4.8.
  const ScreenLayout layout = layoutScreen(1280, 960, PixelShape::OldMonitor, false);
  ASSERT_TRUE(layout.smooth);
  Screen::Pixels pixels{};
  for (int x = 0; x < kScreenWidth; ++x) {
    for (int y = 101; y < machine::kScreenHeight; ++y)
      pixels[static_cast<std::size_t>(y * kScreenWidth + x)] = 3;
  }
  const std::vector<std::uint32_t> out = scaled(pixels, layout);
  const auto at = [&](int x, int y) { return out[static_cast<std::size_t>(y * 1280 + x)]; };
  EXPECT_EQ(at(0, 0), argb(kColors[0]));
  EXPECT_EQ(at(1279, 959), argb(kColors[3]));
  // Row 101 of the screen starts at block row 505, 484.8 rows down: a row there is between
  // the two colours.
  int blended = 0;
  for (int y = 470; y < 490; ++y) {
    const std::uint32_t c = at(640, y);
    EXPECT_EQ(at(0, y), c) << "row " << y << " is the same all along";
    if (c != argb(kColors[0]) && c != argb(kColors[3])) ++blended;
  }
  EXPECT_GE(blended, 1);
  EXPECT_LE(blended, 2);
}

// The window's own pixels have rows longer than the picture, which may not start at their
// left edge: the picture comes out the same, and nothing beside it is written.
TEST(SmoothScale, RowsFartherApartGetTheSamePictureAndNothingBesideIt) {
  const ScreenLayout layout = layoutScreen(1280, 960, PixelShape::OldMonitor, false);
  Screen::Pixels pixels{};
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<std::uint8_t>((i * 7 + i / kScreenWidth) % 4);
  const std::vector<std::uint32_t> tight = scaled(pixels, layout);
  constexpr int kLeft = 3;
  constexpr int kPitch = 1280 + 10;
  constexpr std::uint32_t kUntouched = 0x12345678u;
  std::vector<std::uint32_t> wide(static_cast<std::size_t>(kPitch * 960), kUntouched);
  SmoothScale scale;
  scale.draw(pixels, kColors, layout, wide.data() + kLeft, kPitch);
  for (int y = 0; y < 960; ++y) {
    for (int x = 0; x < kPitch; ++x) {
      const std::uint32_t got = wide[static_cast<std::size_t>(y * kPitch + x)];
      const bool inside = x >= kLeft && x < kLeft + 1280;
      const std::uint32_t want =
          inside ? tight[static_cast<std::size_t>(y * 1280 + x - kLeft)] : kUntouched;
      ASSERT_EQ(got, want) << "at " << x << ", " << y;
    }
  }
}

}  // namespace
}  // namespace piramelo::backends::support
