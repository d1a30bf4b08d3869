// SPDX-License-Identifier: MIT
#include "backends/support/frame_pixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace piramelo::backends::support {

using machine::colorTable;
using machine::kScreenWidth;
namespace {

// Converts small hand-set screens with convertFrame and reads single output pixels back. The
// fixture's input rows are kScreenWidth apart, while the output rows are kPitch apart, seven
// pixels more, so a mix-up of the two shows up.
constexpr int kPadding = 7;
constexpr int kPitch = kScreenWidth + kPadding;
constexpr std::uint32_t kUntouched = 0x12345678;

class FramePixelsTest : public testing::Test {
 protected:
  // The output starts filled with kUntouched, so a pixel that was not written can be told from one
  // written as black.
  FramePixelsTest() : out(static_cast<std::size_t>(kPitch) * machine::kScreenHeight, kUntouched) {}

  std::uint32_t at(int x, int y) const { return out[static_cast<std::size_t>(y) * kPitch + x]; }
  void setPixel(int x, int y, std::uint8_t value) { pixels[y * kScreenWidth + x] = value; }

  machine::Screen::Pixels pixels{};
  std::vector<std::uint32_t> out;
};

TEST_F(FramePixelsTest, EachValueShowsItsColourOfTheMoment) {
  setPixel(0, 0, 1);
  setPixel(319, 0, 2);
  setPixel(0, 199, 3);
  // Background blue, palette 0: green, red, brown.
  convertFrame(pixels, colorTable(1, 0), out.data(), kPitch);
  // The words read as alpha, red, green, blue from the top byte down: 0xFF00AA00 is opaque green.
  EXPECT_EQ(at(0, 0), 0xFF00AA00u);
  EXPECT_EQ(at(319, 0), 0xFFAA0000u);
  EXPECT_EQ(at(0, 199), 0xFFAA5500u);
  // This pixel was left at value 0, which shows the background colour.
  EXPECT_EQ(at(319, 199), 0xFF0000AAu);
}

TEST_F(FramePixelsTest, PaletteChangeRecoloursTheSamePixels) {
  setPixel(10, 10, 3);
  convertFrame(pixels, colorTable(0, 1), out.data(), kPitch);
  EXPECT_EQ(at(10, 10), 0xFFAAAAAAu);  // light grey
  EXPECT_EQ(at(11, 10), 0xFF000000u);
}

TEST_F(FramePixelsTest, RowsStartAtThePitchAndPaddingIsLeftAlone) {
  // The first pixel of row 1 is input index kScreenWidth but output index kScreenWidth + 7.
  setPixel(0, 1, 2);
  convertFrame(pixels, colorTable(0, 1), out.data(), kPitch);
  EXPECT_EQ(at(0, 1), 0xFFAA00AAu);  // magenta
  for (int y = 0; y < machine::kScreenHeight; ++y) {
    for (int x = kScreenWidth; x < kPitch; ++x)
      ASSERT_EQ(at(x, y), kUntouched) << x << "," << y;
  }
}

}  // namespace
}  // namespace piramelo::backends::support
