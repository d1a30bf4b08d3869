// SPDX-License-Identifier: MIT
#include "tools/icon_image.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdlib>
#include <string>

#include "support/run_piramelo.h"
#include "tools/rgba_png.h"

namespace piramelo::tools {
namespace {

using Pixel = std::array<std::uint8_t, 4>;

const std::array<machine::Rgb, 4> kColors = machine::colorTable(0, 1);
const Pixel kClear = {0, 0, 0, 0};
const Pixel kBlack = {0x00, 0x00, 0x00, 0xFF};
const Pixel kCyan = {0x00, 0xAA, 0xAA, 0xFF};
const Pixel kGrey = {0xAA, 0xAA, 0xAA, 0xFF};

// A figure 6 across and 5 down (square on the old monitor) inside a border of background:
// a grey ring around a black hole, with a cyan pixel in its top row.
machine::SpriteImage ringSprite() {
  const char* rows[] = {
      "........",  //
      ".331333.",  //
      ".3....3.",  //
      ".3.0..3.",  //
      ".3....3.",  //
      ".333333.",  //
      "........",
  };
  machine::SpriteImage sprite{8, 7, {}};
  for (const char* row : rows) {
    for (int x = 0; x < 8; ++x)
      sprite.pixels.push_back(row[x] == '.' ? 0 : static_cast<std::uint8_t>(row[x] - '0'));
  }
  return sprite;
}

TEST(IconImage, BackgroundIsClearAndWhatTheFigureEnclosesKeepsItsColour) {
  const RgbaImage icon = iconImage(ringSprite(), kColors, 30);
  ASSERT_EQ(icon.width, 30);
  ASSERT_EQ(icon.height, 30);
  EXPECT_EQ(icon.at(15, 15), kBlack);  // inside the ring
  EXPECT_EQ(icon.at(0, 0), kGrey);     // the figure is trimmed, so the ring fills the square
  EXPECT_EQ(icon.at(29, 29), kGrey);
  EXPECT_EQ(icon.at(12, 0), kCyan);
  EXPECT_EQ(icon.at(17, 0), kGrey);
}

TEST(IconImage, OldMonitorPixelsAreTallAndTheFigureIsCentred) {
  // One grey pixel high and wide is 5 across for 6 down: in a square of 60, 50 x 60.
  machine::SpriteImage dot{3, 3, {0, 0, 0, 0, 3, 0, 0, 0, 0}};
  const RgbaImage icon = iconImage(dot, kColors, 60);
  EXPECT_EQ(icon.at(4, 30), kClear);
  EXPECT_EQ(icon.at(5, 30), kGrey);
  EXPECT_EQ(icon.at(54, 30), kGrey);
  EXPECT_EQ(icon.at(55, 30), kClear);
  EXPECT_EQ(icon.at(30, 0), kGrey);
  EXPECT_EQ(icon.at(30, 59), kGrey);
}

TEST(IconImage, EveryPixelIsASpriteColourOrClear) {
  for (int size : {16, 23, 48, 256}) {
    const RgbaImage icon = iconImage(ringSprite(), kColors, size);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const Pixel p = icon.at(x, y);
        ASSERT_TRUE(p == kClear || p == kBlack || p == kCyan || p == kGrey)
            << size << ": " << x << "," << y;
      }
    }
  }
}

TEST(IconImage, AnEmptySpriteGivesAClearSquare) {
  const RgbaImage icon = iconImage(machine::SpriteImage{}, kColors, 16);
  EXPECT_EQ(icon.pixels, std::vector<std::uint8_t>(16 * 16 * 4, 0));
}

// The tool draws ZUMO with the game's own start-up and writes each size asked for.
TEST(MakeIcons, WritesZumoAtEverySize) {
  const test_support::TempDir dir;
  const std::string command =
      std::string(PIRAMELO_ICONS_BINARY) + " '" + dir.path().string() + "' 16 48 256";
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (int size : {16, 48, 256}) {
    const std::string square = std::to_string(size) + "x" + std::to_string(size);
    const std::string path = (dir / square / "apps" / "piramelo.png").string();
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&png, path.c_str()), 0) << path;
    EXPECT_EQ(png.width, static_cast<png_uint_32>(size));
    EXPECT_EQ(png.height, static_cast<png_uint_32>(size));
    png.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(png));
    ASSERT_NE(png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr), 0);
    // Clear in the corner, ZUMO's grey body in the middle.
    EXPECT_EQ(pixels[3], 0);
    const std::size_t middle = (static_cast<std::size_t>(size / 2) * size + size / 2) * 4;
    EXPECT_EQ(pixels[middle + 3], 0xFF);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / ".scores"));
}

TEST(RgbaPng, AnUnwritablePathIsReported) {
  EXPECT_FALSE(writeRgbaPng("/nonexistent-dir/icon.png", iconImage(ringSprite(), kColors, 8)));
}

}  // namespace
}  // namespace piramelo::tools
